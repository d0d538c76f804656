// The start-up sequence of the main window, in its fixed order.

#include "frmMain.h"

#include "StartWithSystem.h"
#include "platform/Folders.h"
#include "shell/ControlTable.h"
#include "shell/WindowPlacement.h"

namespace murvo::app {

void frmMain::Form_Load() {
    const platform::Screen& screen = services_.screen;

    AppPath = services_.application.AppPath;
    ExePath = services_.application.ExePath;
    help_.setPath(helpFilePath());

    // From here on every step is guarded.
    guardedStep([&] { platform::folders::makeFolder(tempFolder()); });

    guardedStep([&] {
        setFixedSize(screen.pixelsX(shell::kWindowWidthTwips), screen.pixelsY(shell::kWindowHeightTwips));
    });

    guardedStep([&] {
        const shell::TwipsPoint centre = shell::centredPosition(screen.widthTwips(), screen.heightTwips(),
                                                                shell::kWindowWidthTwips, shell::kWindowHeightTwips);
        WindowX = centre.x;
        WindowY = centre.y;
    });

    guardedStep([&] {
        WindowX = settings_.readNumber(keys::frmMainX, WindowX);
        WindowY = settings_.readNumber(keys::frmMainY, WindowY);
    });

    guardedStep([&] {
        change = scheduler::ChangeState{};
        change.LastChangeTime = services_.clock.now();
        restoredIndex = 0;
        change.ChangeInterval = settings_.readNumber(keys::BHJG, change.ChangeInterval);
        change.ChangeOrder = settings_.readNumber(keys::BHFS, change.ChangeOrder);
        change.LastChangeTime = settings_.readDateTime(keys::LastBHTime, change.LastChangeTime);
        restoredIndex = settings_.readNumber(keys::LastBHQZi, restoredIndex);
    });

    guardedStep([&] { fillChangerChoices(); });

    guardedStep([&] { setWindowTitle(services_.application.caption()); });

    guardedStep([&] { platform::placeInTwips(controls.PicB, screen, {165, 225, 2280, 1680}); });
    guardedStep([&] { Pic1.setSize(screen.physicalPixels(), screen.twipsPerPhysicalPixel()); });

    guardedStep([&] {
        change.CurIndex = 0;
        wallpapers.refresh(*controls.List1, libraryFolder());
    });

    guardedStep([&] {
        // Placed before mapping so the window manager maps it there; the
        // layout pass places it again once it is shown.
        placeWindow();
        show();
        Form_Resize();
    });

    readOptionSwitches();

    guardedStep([&] { readStartWithSystem(*this); });

    guardedStep([&] {
        // A remembered position past the end of the list falls back to the
        // placeholder; selecting it composes it. A negative one selects
        // nothing.
        platform::ListBox& list = *controls.List1;
        int p = restoredIndex;
        if (p >= list.listCount()) p = 0;
        if (p < list.listCount()) list.setListIndex(p);
        change.CurIndex = list.listIndex();
    });

    guardedStep([&] { SetAlwaysOnTopMode(this, true); });

    guardedStep([&] {
        if (AutoRunFlag == 1) XPButton1_Click();
    });
}

void frmMain::placeWindow() {
    const platform::Screen& screen = services_.screen;
    const double width = this->width() * screen.twipsPerPixelX();
    const double height = this->height() * screen.twipsPerPixelY();
    const shell::TwipsPoint p =
        shell::placeWindow(WindowX, WindowY, screen.widthTwips(), screen.heightTwips(), width, height);
    WindowX = p.x;
    WindowY = p.y;
    move(screen.pixelsX(WindowX), screen.pixelsY(WindowY));
}

}  // namespace murvo::app
