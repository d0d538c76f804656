// The delete command: the selected picture's file is removed for good after a
// question, the list is rebuilt and the entry now at the same place selected.

#include "frmMain.h"

#include "platform/Folders.h"

namespace murvo::app {

namespace {

const QString kQuestion = QStringLiteral("你确定要删除当前选中的墙纸文件吗？\r\n此操作将彻底删除所选文件，无法还原！");
const QString kCaption = QStringLiteral("删除当前选中的墙纸");
constexpr int kQuestionStyle = platform::mb::YesNoCancel | platform::mb::Exclamation | platform::mb::DefaultButton2;

// The folder deletes by pattern, with wildcards and letters of either case,
// and this file system can hold names the original could not: "*" or "?" in
// a name, or two names differing only in case. A name is handed over only
// when it matches no file but its own; otherwise the file counts as one that
// cannot be deleted.
void deleteOnly(const QString& folder, const QString& name) {
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) return;
    const QString pattern = folder + QLatin1Char('/') + name;
    if (platform::folders::listNormalFiles(pattern) != QStringList{name}) return;
    platform::folders::deleteFiles(pattern);
}

}  // namespace

void frmMain::XPButton5_Click() {
    platform::ListBox& list = *controls.List1;
    const int p = list.listIndex();
    if (p < 1) return;
    if (services_.messageBox.show(kQuestion, kQuestionStyle, kCaption, this) != platform::mb::Yes) return;

    int k = p;
    guardedStep([&] { deleteOnly(libraryFolder(), list.list(p)); });
    guardedStep([&] { wallpapers.refresh(list, libraryFolder()); });
    if (list.listCount() == k) k = k - 1;
    change.CurIndex = k;
    guardedStep([&] { list.setListIndex(k); });
}

}  // namespace murvo::app
