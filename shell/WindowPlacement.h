#pragma once

namespace murvo::shell {

struct TwipsPoint {
    int x = 0;
    int y = 0;
};

// Where the window goes for a remembered position, all in twips: first the
// lower clamp (no negative edge), then the upper one (no edge past the
// screen's right or bottom, the limit rounded to whole twips). Upper after
// lower: a window larger than the screen ends with its right or bottom edge
// on the screen edge and a negative left or top edge.
TwipsPoint placeWindow(int windowX, int windowY, double screenWidth, double screenHeight, double windowWidth,
                       double windowHeight);

// The centred position for an empty store: the differences rounded to whole
// twips, then integer-divided by 2 (truncating toward zero).
TwipsPoint centredPosition(double screenWidth, double screenHeight, double windowWidth, double windowHeight);

}  // namespace murvo::shell
