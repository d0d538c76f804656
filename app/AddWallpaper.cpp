// The add command: a picture chosen anywhere is copied into the library under
// a name not yet taken there, appended to the list and selected.

#include "frmMain.h"

#include "library/AddNumbering.h"
#include "library/mCmnDlg.h"
#include "platform/Folders.h"

namespace murvo::app {

namespace {

const QString kAddCaption = QStringLiteral("添加墙纸");

void reportNotAdded(platform::MessageBox& box, QWidget* owner, const QString& source, const QString& why) {
    box.show(QStringLiteral("无法添加墙纸：%1\r\n%2").arg(source, why),
             platform::mb::OkOnly | platform::mb::Exclamation, kAddCaption, owner);
}

}  // namespace

void frmMain::wireLibraryCommands() {
    controls.XPButton4->onClick = [this] { XPButton4_Click(); };
    controls.XPButton5->onClick = [this] { XPButton5_Click(); };
}

void frmMain::XPButton4_Click() {
    const library::OpenFileRequest request{
        .owner = std::intptr_t(winId()),
        .filter = QStringLiteral("图像文件 (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif"),
        .filterIndex = 1,
        .title = kAddCaption,
        .defaultExtension = QStringLiteral("avi"),
        .fileMustExist = true,
        .hideReadOnly = true,
    };
    library::OpenFileResult chosen;
    if (!services_.openFileDialog || !library::showOpenFile(*services_.openFileDialog, request, chosen)) return;

    // Names are taken whatever their letter case, as on the file system the
    // library was made for: Sunset.JPG beside sunset.jpg becomes Sunset(1).JPG.
    const QStringList present = platform::folders::listNormalFiles(libraryFolder() + QStringLiteral("/*"));
    const std::optional<QString> name = library::libraryNameFor(
        chosen.fileTitle, [&present](const QString& n) { return present.contains(n, Qt::CaseInsensitive); });
    if (!name) {
        reportNotAdded(services_.messageBox, this, chosen.path,
                       QStringLiteral("墙纸文件夹中的同名文件已编号到上限，无法再为它取一个新的文件名。"));
        return;
    }
    QString error;
    if (!platform::folders::copyFile(chosen.path, libraryFolder() + QLatin1Char('/') + *name, &error)) {
        reportNotAdded(services_.messageBox, this, chosen.path,
                       QStringLiteral("无法把它复制到墙纸文件夹 %1（%2）。").arg(libraryFolder(), error));
        return;
    }
    wallpapers.append(*controls.List1, *name);
    controls.List1->setListIndex(wallpapers.FileCount);
}

}  // namespace murvo::app
