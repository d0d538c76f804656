/*
 * Works out window positions as whole twips from sizes that may be fractional.
 */
#include "WindowPlacement.h"

#include "platform/Screen.h"

namespace murvo::shell {

using platform::roundHalfEven;

TwipsPoint placeWindow(int windowX, int windowY, double screenWidth, double screenHeight, double windowWidth,
                       double windowHeight) {
    TwipsPoint p{windowX, windowY};
    if (p.x < 0) p.x = 0;
    if (p.y < 0) p.y = 0;
    // The limit is compared unrounded and assigned rounded: x = 1200 against 999.6 becomes 1000.
    if (p.x > screenWidth - windowWidth) p.x = int(roundHalfEven(screenWidth - windowWidth));
    if (p.y > screenHeight - windowHeight) p.y = int(roundHalfEven(screenHeight - windowHeight));
    return p;
}

TwipsPoint centredPosition(double screenWidth, double screenHeight, double windowWidth, double windowHeight) {
    // A difference of -5 gives -2, so an oversized window starts slightly off screen.
    return {int(roundHalfEven(screenWidth - windowWidth) / 2), int(roundHalfEven(screenHeight - windowHeight) / 2)};
}

}  // namespace murvo::shell
