// Composing the selected entry: the picture stretched over the screen-sized
// surface, the title line and the calendar, then the reduced preview.

#include "frmMain.h"

#include "compose/StampCalendar.h"

#include <QLocale>

namespace murvo::app {

void frmMain::wireComposition() {
    controls.List1->onClick = [this] { List1_Click(); };
    controls.List1->onDblClick = [this] { List1_DblClick(); };
    controls.Text1->onChange = [this] { Text1_Change(); };
    controls.XPButton3->onClick = [this] { XPButton3_Click(); };
    // Long enough that changes in quick succession keep the warm pixels.
    letGoTimer.setSingleShot(true);
    letGoTimer.setInterval(3000);
    QObject::connect(&letGoTimer, &QTimer::timeout, this, [this] { letGoOfComposition(); });
}

void frmMain::List1_Click() {
    platform::ListBox& list = *controls.List1;
    letGoTimer.stop();
    // No second selection can start while this one composes.
    list.setEnabled(false);
    Pic1.clear();
    controls.PicB->setImage(QImage());

    const int p = list.listIndex();
    guardedStep([&] {
        // The placeholder and "nothing selected" name no file, so nothing loads.
        const QString name = wallpapers.fileName(p);
        if (name.isEmpty()) return;
        Pic1.stretchPictureFile(libraryFolder() + QLatin1Char('/') + name);
    });
    if (p > 0) {
        const QString title = controls.Text1->text();
        guardedStep([&] {
            if (TitleTextOn == 1) Pic1.drawText(title, Pic1.widthTwips() / 2 + 30, 150, Qt::black);
        });
        guardedStep([&] {
            if (TitleTextOn == 1) Pic1.drawText(title, Pic1.widthTwips() / 2, 120, Qt::white);
        });
        guardedStep([&] {
            if (CalendarOn == 1) StampCalendar();
        });
    }
    guardedStep([&] { controls.PicB->setImage(Pic1.preview(controls.PicB->size())); });
    guardedStep([&] {
        if (controls.XPButton1->isVisible()) controls.XPButton1->setFocus();
    });
    list.setEnabled(true);
    controls.XPButton3->setEnabled(true);
}

void frmMain::StampCalendar() {
    compose::ImageTextSurface surface(Pic1.image(), Pic1.twipsPerPixel(), Pic1.twipsPerPixel());
    compose::StampCalendar(surface, services_.clock.now().date(), compose::dateSeparator(QLocale()));
}

void frmMain::List1_DblClick() { XPButton3_Click(); }

void frmMain::Text1_Change() { controls.XPButton3->setEnabled(true); }

}  // namespace murvo::app
