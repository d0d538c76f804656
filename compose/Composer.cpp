#include "Composer.h"

#include "StampCalendar.h"
#include "WallpaperFile.h"
#include "platform/GuardedStep.h"
#include "platform/Memory.h"

#include <QLocale>

namespace murvo::compose {

using platform::guardedStep;

Composer::Composer(ComposerControls controls, platform::Clock& clock, QString libraryFolder, QString wallpaperFile,
                   ComposerLinks links)
    : controls_(controls),
      clock_(clock),
      libraryFolder_(std::move(libraryFolder)),
      wallpaperFile_(std::move(wallpaperFile)),
      links_(std::move(links)) {
    controls_.list.onClick = [this] { composeSelected(); };
    controls_.list.onDblClick = [this] { apply(); };
    controls_.titleText.onChange = [this] { controls_.applyButton.setEnabled(true); };
    // Long enough that changes in quick succession keep the warm pixels.
    letGoTimer_.setSingleShot(true);
    letGoTimer_.setInterval(3000);
    QObject::connect(&letGoTimer_, &QTimer::timeout, [this] { letGoOfComposition(); });
}

void Composer::composeSelected() {
    platform::ListBox& list = controls_.list;
    letGoTimer_.stop();
    // No second selection can start while this one composes.
    list.setEnabled(false);
    composition_.clear();
    controls_.preview.setImage(QImage());

    const int p = list.listIndex();
    guardedStep([&] {
        // The placeholder and "nothing selected" name no file, so nothing loads.
        const QString name = links_.fileNameAt(p);
        if (name.isEmpty()) return;
        composition_.stretchPictureFile(libraryFolder_ + QLatin1Char('/') + name);
    });
    if (p > 0) {
        const QString title = controls_.titleText.text();
        // A black shadow first, the white line above it.
        guardedStep([&] {
            if (titleShown_) composition_.drawText(title, composition_.widthTwips() / 2 + 30, 150, Qt::black);
        });
        guardedStep([&] {
            if (titleShown_) composition_.drawText(title, composition_.widthTwips() / 2, 120, Qt::white);
        });
        guardedStep([&] {
            if (calendarShown_) stampCalendar();
        });
    }
    guardedStep([&] { controls_.preview.setImage(composition_.preview(controls_.preview.size())); });
    guardedStep([&] { controls_.okButton.focusIfShown(); });
    list.setEnabled(true);
    controls_.applyButton.setEnabled(true);
}

void Composer::stampCalendar() {
    ImageTextSurface surface(composition_.image(), composition_.twipsPerPixel(), composition_.twipsPerPixel());
    stampMonthCalendar(surface, clock_.now().date(), dateSeparator(QLocale()));
}

void Composer::apply() {
    controls_.applyButton.setEnabled(false);
    const int p = controls_.list.listIndex();
    if (p < 0) {
        controls_.applyButton.setEnabled(true);
        return;
    }
    if (p == 0) {
        guardedStep([&] { links_.setDesktopWallpaper(QString()); });
    } else {
        // Written whole and renamed over the old file, so the old one needs no
        // deleting first and the desktop never reads half a picture.
        guardedStep([&] {
            // A composition already let go of is in the file as it stands;
            // should the file have gone since, the entry is composed again.
            if (composition_.letGo() && composition_.savedFileIntact()) return;
            if (composition_.letGo()) {
                composeSelected();
                controls_.applyButton.setEnabled(false);
            }
            if (saveWallpaperFile(composition_.image(), wallpaperFile_)) composition_.markSaved(wallpaperFile_);
        });
        letGoTimer_.start();
        guardedStep([&] { links_.setDesktopWallpaper(wallpaperFile_); });
    }
    links_.applied(p);
}

void Composer::letGoOfComposition() {
    composition_.letGoIfSaved();
    platform::returnFreeHeapMemory();
}

}  // namespace murvo::compose
