// The delete command: the selected picture's file is removed for good after a
// question, the list is rebuilt and the entry now at the same place selected.

#include "frmMain.h"

#include "platform/Folders.h"

namespace murvo::app {

namespace {

const QString kQuestion = QStringLiteral("你确定要删除当前选中的墙纸文件吗？\r\n此操作将彻底删除所选文件，无法还原！");
const QString kCaption = QStringLiteral("删除当前选中的墙纸");
constexpr int kQuestionStyle = platform::mb::YesNoCancel | platform::mb::Exclamation | platform::mb::DefaultButton2;

}  // namespace

void frmMain::XPButton5_Click() {
    platform::ListBox& list = *controls.List1;
    const int p = list.listIndex();
    if (p < 1) return;
    if (services_.messageBox.show(kQuestion, kQuestionStyle, kCaption, this) != platform::mb::Yes) return;

    int k = p;
    // Exactly the named file: no pattern, so a "*" in a name or a second
    // name differing only in case never takes another file along.
    guardedStep([&] { platform::folders::deleteFile(libraryFolder() + QLatin1Char('/') + list.list(p)); });
    guardedStep([&] { wallpapers.refresh(list, libraryFolder()); });
    if (list.listCount() == k) k = k - 1;
    change.CurIndex = k;
    guardedStep([&] { list.setListIndex(k); });
}

}  // namespace murvo::app
