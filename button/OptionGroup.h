#pragma once

// The option groups of XPButton: every option-mode button listed on one
// container window. The list lives on the container as window properties:
// "qb_OptCount" (the number of listed buttons, at most 32767) and "qb_Obj1"
// to "qb_ObjN" (their window handles, in the order they joined).

namespace murvo::button {

class XPButton;

namespace option {
inline constexpr int Clear = 0;   // only clears the others
inline constexpr int Join = 1;
inline constexpr int Leave = -1;
inline constexpr int Query = 2;   // whether any listed button is selected
}  // namespace option

// In every mode, first: when the group is not empty and this button's Value
// is true, every other listed button's Value is set to false. Then the mode's
// own step. Returns the query's answer (false for the other modes); a failure
// (no container, a full group) ends it quietly.
bool optionToggle(XPButton& button, int mode);

}  // namespace murvo::button
