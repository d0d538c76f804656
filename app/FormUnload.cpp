// The shut-down sequence: the run's state goes back to the settings store and
// the working folder is emptied.

#include "frmMain.h"

#include "platform/Folders.h"

namespace murvo::app {

void frmMain::Form_Unload() {
    const platform::Screen& screen = services_.screen;
    guardedStep([&] { Timer1.setEnabled(false); });
    guardedStep([&] {
        settings_.saveNumber(keys::frmMainX, platform::roundHalfEven(x() * screen.twipsPerPixelX()));
        settings_.saveNumber(keys::frmMainY, platform::roundHalfEven(y() * screen.twipsPerPixelY()));
    });
    guardedStep([&] {
        settings_.saveNumber(keys::BHJG, change.ChangeInterval);
        settings_.saveNumber(keys::BHFS, change.ChangeOrder);
        settings_.saveDateTime(keys::LastBHTime, change.LastChangeTime);
        settings_.saveNumber(keys::LastBHQZi, change.CurIndex);
    });
    guardedStep([&] { settings_.saveText(keys::PrintTXTStr, controls.Text1->text()); });
    guardedStep([&] { platform::folders::deleteFiles(tempFolder() + QStringLiteral("/*.*")); });
}

}  // namespace murvo::app
