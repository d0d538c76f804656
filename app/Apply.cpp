// The Apply command: the last composition becomes the desktop wallpaper.

#include "frmMain.h"

#include "compose/WallpaperFile.h"
#include "platform/Memory.h"

#include <QFile>

namespace murvo::app {

void frmMain::XPButton3_Click() {
    controls.XPButton3->setEnabled(false);
    const int p = controls.List1->listIndex();
    if (p < 0) {
        controls.XPButton3->setEnabled(true);
        return;
    }
    if (p == 0) {
        guardedStep([&] {
            if (services_.setDesktopWallpaper) services_.setDesktopWallpaper(QString());
        });
    } else {
        // Written whole and renamed over the old file, so the old one needs no
        // deleting first and the desktop never reads half a picture.
        guardedStep([&] {
            // A composition already let go of is in the file as it stands;
            // should the file have gone since, the entry is composed again.
            if (Pic1.letGo() && Pic1.savedFileIntact()) return;
            if (Pic1.letGo()) {
                List1_Click();
                controls.XPButton3->setEnabled(false);
            }
            if (compose::saveWallpaperFile(Pic1.image(), wallpaperFile())) Pic1.markSaved(wallpaperFile());
        });
        letGoTimer.start();
        guardedStep([&] {
            if (services_.setDesktopWallpaper) services_.setDesktopWallpaper(wallpaperFile());
        });
    }
    change.LastChangeTime = services_.clock.now();
    change.PrevIndex = change.CurIndex;
    change.CurIndex = p;
    if (change.ChangeInterval > 0) Timer1.setEnabled(true);
}

void frmMain::letGoOfComposition() {
    Pic1.letGoIfSaved();
    platform::returnFreeHeapMemory();
}

}  // namespace murvo::app
