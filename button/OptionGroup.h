#pragma once

// The option groups of XPButton: every option-mode button listed on one
// container window. The list lives on the container as window properties:
// "qb_OptCount" (the number of listed buttons, at most 32767) and "qb_Obj1"
// to "qb_ObjN" (their window handles, in the order they joined).
//
// Each of these first clears every other listed button's Value when this
// button's Value is true and the group is not empty, then takes its own
// step. A button without a container, or a full group, ends it quietly.

namespace murvo::button {

class XPButton;

// Only the clearing.
void clearOtherOptions(XPButton& button);
// Lists the button last in its container's group.
void joinOptionGroup(XPButton& button);
// Takes the button off its group's list, closing the gap; the last to
// leave removes the count.
void leaveOptionGroup(XPButton& button);
// Whether any listed button is selected.
bool optionGroupHasSelection(XPButton& button);

}  // namespace murvo::button
