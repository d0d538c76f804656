// The open-file routine: the request record it builds, the results it hands
// back, and the desktop dialog driven from the record.

#include "library/OpenFile.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace murvo::library {
namespace {

using platform::OpenFileName;
using platform::ScriptedOpenFileDialog;

QByteArray bytes(const char* text, qsizetype size) { return QByteArray(text, size); }

const QString kImages = QStringLiteral("图像文件 (*.bmp;*.jpg;*.gif)");

// The add command's request.
OpenFileRequest addRequest() {
    return {
        .owner = 4242,
        .filter = QStringLiteral("图像文件 (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif"),
        .filterIndex = 1,
        .title = QStringLiteral("添加墙纸"),
        .defaultExtension = QStringLiteral("avi"),
        .fileMustExist = true,
        .hideReadOnly = true,
    };
}

TEST(OpenFileRecord, TheAddCommandsRequest) {
    const OpenFileName r = openFileRecord(addRequest());
    EXPECT_EQ(r.lStructSize, 76u);
    EXPECT_EQ(r.hwndOwner, WId(4242));
    EXPECT_EQ(r.Flags, 0x1004u);
    EXPECT_EQ(r.lpstrFilter, kImages.toUtf8() + bytes("\0*.bmp;*.jpg;*.gif\0\0", 20));
    EXPECT_EQ(r.nFilterIndex, 1u);
    EXPECT_EQ(r.lpstrFile, QByteArray(1024, '\0'));
    EXPECT_EQ(r.nMaxFile, 1024u);
    EXPECT_EQ(r.lpstrFileTitle, QByteArray(512, '\0'));
    EXPECT_EQ(r.nMaxFileTitle, 512u);
    EXPECT_EQ(r.lpstrTitle, QStringLiteral("添加墙纸").toUtf8());
    EXPECT_EQ(r.lpstrDefExt, QByteArray("avi"));
    EXPECT_TRUE(r.lpstrInitialDir.isEmpty());
    // Everything else stays zero.
    EXPECT_EQ(r.hInstance, 0u);
    EXPECT_TRUE(r.lpstrCustomFilter.isEmpty());
    EXPECT_EQ(r.nMaxCustFilter, 0u);
    EXPECT_EQ(r.nFileOffset, 0);
    EXPECT_EQ(r.nFileExtension, 0);
    EXPECT_EQ(r.lCustData, 0);
    EXPECT_EQ(r.lpfnHook, 0u);
    EXPECT_TRUE(r.lpTemplateName.isEmpty());
}

TEST(OpenFileRecord, FlagsAndOwnerFromTheCallersChoices) {
    struct Case {
        const char* label;
        std::function<void(OpenFileRequest&)> choose;
        std::uint32_t flags;
        WId owner;
    };
    const Case cases[] = {
        {"nothing chosen", [](OpenFileRequest&) {}, 0x0, 0},
        {"multiple selection, no owner",
         [](OpenFileRequest& r) {
             r.multiSelect = true;
             r.owner = kNoOwner;
         },
         0x200, 0},
        {"read-only box ticked", [](OpenFileRequest& r) { r.readOnly = true; }, 0x1, 0},
        {"every choice, with an owner",
         [](OpenFileRequest& r) {
             r.fileMustExist = r.multiSelect = r.readOnly = r.hideReadOnly = true;
             r.owner = 7;
         },
         0x1205, 7},
        // Hook and template would need code and resources the record cannot carry.
        {"hook and template removed from the extra flags", [](OpenFileRequest& r) { r.extraFlags = 0x20 | 0x40 | 0x8; },
         0x8, 0},
        {"extra flags joined to the chosen ones",
         [](OpenFileRequest& r) {
             r.fileMustExist = true;
             r.extraFlags = 0x80000 | 0x1000;
         },
         0x81000, 0},
    };
    for (const Case& c : cases) {
        OpenFileRequest request;
        c.choose(request);
        const OpenFileName r = openFileRecord(request);
        EXPECT_EQ(r.Flags, c.flags) << c.label;
        EXPECT_EQ(r.hwndOwner, c.owner) << c.label;
    }
}

TEST(OpenFileRecord, FilterTextBecomesTheDoubleNulList) {
    struct Case {
        const char* filter;
        QByteArray list;
    };
    const Case cases[] = {
        {"", bytes("\0\0", 2)},
        {"Pictures|*.jpg", bytes("Pictures\0*.jpg\0\0", 16)},
        {"A|*.a|B|*.b;*.c", bytes("A\0*.a\0B\0*.b;*.c\0\0", 17)},
        // ":" separates as "|" does.
        {"A:*.a", bytes("A\0*.a\0\0", 7)},
    };
    for (const Case& c : cases) EXPECT_EQ(filterList(QString::fromUtf8(c.filter)), c.list) << c.filter;

    const auto pairs = platform::filterPairs(bytes("A\0*.a\0B\0*.b;*.c\0\0", 17));
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[1], std::make_pair(QStringLiteral("B"), QStringLiteral("*.b;*.c")));
    EXPECT_TRUE(platform::filterPairs(bytes("A\0\0", 3)).empty()) << "a description without its pattern";
}

TEST(OpenFileRecord, InitialNamesArePaddedAndCutToTheirBuffers) {
    OpenFileRequest request;
    request.fileName = QStringLiteral("/home/u/a.jpg");
    request.fileTitle = QStringLiteral("a.jpg");
    OpenFileName r = openFileRecord(request);
    EXPECT_EQ(r.lpstrFile, QByteArray("/home/u/a.jpg") + QByteArray(1024 - 13, '\0'));
    EXPECT_EQ(r.lpstrFileTitle, QByteArray("a.jpg") + QByteArray(512 - 5, '\0'));

    // 1023 bytes of "x" and a three-byte character: the character does not
    // fit and is left out whole.
    request.fileName = QString(1023, QLatin1Char('x')) + QStringLiteral("墙");
    r = openFileRecord(request);
    EXPECT_EQ(r.lpstrFile, QByteArray(1023, 'x') + '\0');
}

TEST(ShowOpenFile, ConfirmationGivesPathTitleFlagsAndFilter) {
    ScriptedOpenFileDialog dialog;
    dialog.choose(QStringLiteral("/pictures/落日.jpg"));
    OpenFileResult result;
    ASSERT_TRUE(showOpenFile(dialog, addRequest(), result));
    EXPECT_EQ(result.path, QStringLiteral("/pictures/落日.jpg"));
    EXPECT_EQ(result.fileTitle, QStringLiteral("落日.jpg"));
    EXPECT_EQ(result.flags, 0x1404u) << "jpg differs from the default extension avi";
    EXPECT_EQ(result.filterIndex, 1);
    EXPECT_EQ(result.filter, kImages + QChar(u'\0') + QStringLiteral("*.bmp;*.jpg;*.gif"));
    EXPECT_FALSE(result.readOnly);

    ASSERT_EQ(dialog.given().size(), 1u);
    EXPECT_EQ(dialog.given()[0].Flags, 0x1004u);
    EXPECT_EQ(dialog.given()[0].hwndOwner, WId(4242));
}

TEST(ShowOpenFile, ResultsFollowWhatTheDialogReturned) {
    struct Case {
        const char* label;
        std::function<void(OpenFileRequest&)> choose;
        ScriptedOpenFileDialog::Answer answer;
        std::uint32_t flags;
        int filterIndex;
        const char* filter;  // the description of the chosen pair; nullptr for none
        bool readOnly;
    };
    const char* images = "图像文件 (*.bmp;*.jpg;*.gif)";
    const auto nothing = [](OpenFileRequest&) {};
    const Case cases[] = {
        {"the default extension", nothing, {{"/v/clip.AVI"}}, 0x1004, 1, images, false},
        {"another filter chosen", [](OpenFileRequest& r) { r.filter = QStringLiteral("A|*.a|B|*.b"); }, {{"/v/x.b"}, 2},
         0x1404, 2, "B", false},
        {"read-only box ticked", [](OpenFileRequest& r) { r.readOnly = true; }, {{"/v/x.jpg"}}, 0x1405, 1, images, true},
        // Passed in and left alone: without a default extension nothing differs.
        {"no default extension",
         [](OpenFileRequest& r) {
             r.defaultExtension.clear();
             r.extraFlags = 0x400;
         },
         {{"/v/x.jpg"}}, 0x1404, 1, images, false},
        {"an index outside the list", [](OpenFileRequest& r) { r.filterIndex = 5; }, {{"/v/x.jpg"}}, 0x1404, 5, nullptr,
         false},
    };
    for (const Case& c : cases) {
        OpenFileRequest request = addRequest();
        c.choose(request);
        ScriptedOpenFileDialog dialog;
        dialog.answer(c.answer);
        OpenFileResult result;
        ASSERT_TRUE(showOpenFile(dialog, request, result)) << c.label;
        EXPECT_EQ(result.flags, c.flags) << c.label;
        EXPECT_EQ(result.filterIndex, c.filterIndex) << c.label;
        EXPECT_EQ(result.filter.section(QChar(u'\0'), 0, 0), c.filter ? QString::fromUtf8(c.filter) : QString())
            << c.label;
        EXPECT_EQ(result.readOnly, c.readOnly) << c.label;
    }
}

TEST(ShowOpenFile, CancelAndFailureGiveTheEmptyResult) {
    struct Case {
        const char* label;
        ScriptedOpenFileDialog::Answer answer;
    };
    const Case cases[] = {
        {"cancelled", {}},
        // The original's buffer holds 1024 bytes; a longer path is a failure.
        {"a path too long for the buffer", {{QLatin1Char('/') + QString(1023, QLatin1Char('p'))}}},
    };
    for (const Case& c : cases) {
        ScriptedOpenFileDialog dialog;
        dialog.answer(c.answer);
        OpenFileResult result{.path = "stale", .fileTitle = "stale", .flags = 9, .filterIndex = 3, .filter = "x"};
        EXPECT_FALSE(showOpenFile(dialog, addRequest(), result)) << c.label;
        EXPECT_TRUE(result.path.isEmpty()) << c.label;
        EXPECT_TRUE(result.fileTitle.isEmpty()) << c.label;
        EXPECT_TRUE(result.filter.isEmpty()) << c.label;
        EXPECT_EQ(result.flags, 0u) << c.label;
        EXPECT_EQ(result.filterIndex, -1) << c.label;
        EXPECT_FALSE(result.readOnly) << c.label;
    }
    // The longest path that fits, with its NUL.
    ScriptedOpenFileDialog dialog;
    dialog.choose(QLatin1Char('/') + QString(1016, QLatin1Char('p')) + QStringLiteral("/a.jpg"));
    OpenFileResult result;
    EXPECT_TRUE(showOpenFile(dialog, addRequest(), result));
    EXPECT_EQ(result.path.size(), 1023);
}

TEST(ShowOpenFile, SeveralFilesComeAsTheFolderAndTheirNames) {
    ScriptedOpenFileDialog dialog;
    dialog.answer({{"/pictures/a.jpg", "/pictures/b.gif"}});
    OpenFileRequest request = addRequest();
    request.multiSelect = true;
    OpenFileResult result;
    ASSERT_TRUE(showOpenFile(dialog, request, result));
    EXPECT_EQ(result.path, QStringLiteral("/pictures"));
    EXPECT_TRUE(result.fileTitle.isEmpty());

    OpenFileName record = openFileRecord(request);
    ASSERT_TRUE(platform::writeChosenFiles(record, {"/pictures/a.jpg", "/pictures/b.gif"}, 0));
    EXPECT_EQ(record.lpstrFile.left(23), bytes("/pictures\0a.jpg\0b.gif\0\0", 23));
    EXPECT_EQ(record.lpstrFile.size(), 1024);
}

// The desktop dialog, driven by hand once it is up: fn sees it and closes it.
// Whatever stays open after that (fn failed half-way, a warning box) is
// rejected after a while, so a fault fails the test instead of hanging it.
bool runRealDialog(const OpenFileRequest& request, OpenFileResult& result,
                   const std::function<void(QFileDialog&)>& fn) {
    bool seen = false;
    int ticks = 0;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (++ticks > 1500) {
            if (auto* box = qobject_cast<QDialog*>(modal)) box->reject();
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog || seen) return;
        seen = true;
        fn(*dialog);
    });
    poll.start();
    platform::QtOpenFileDialog real;
    const bool confirmed = showOpenFile(real, request, result);
    EXPECT_TRUE(seen);
    EXPECT_LE(ticks, 1500) << "the dialog did not close";
    return confirmed;
}

QStringList shownNames(QFileDialog& dialog) {
    auto* view = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    if (!view) return {};
    const QModelIndex root = view->rootIndex();
    QStringList names;
    for (int i = 0; i < view->model()->rowCount(root); ++i) names << view->model()->index(i, 0, root).data().toString();
    names.sort();
    return names;
}

// Types name into the dialog's file name box and confirms.
void type(QFileDialog& dialog, const QString& name) {
    auto* typed = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(typed, nullptr);
    typed->clear();
    QTest::keyClicks(typed, name);
    static_cast<QDialog&>(dialog).accept();
}

TEST(QtOpenFileDialog, TheRecordDrivesTheDesktopDialog) {
    QTemporaryDir folder;
    for (const char* name : {"PHOTO.JPG", "b.gif", "notes.txt", "clip.avi"}) {
        QFile file(folder.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    OpenFileRequest request = addRequest();
    request.owner = kNoOwner;
    request.initialFolder = folder.path();

    OpenFileResult result;
    QStringList shown;
    ASSERT_TRUE(runRealDialog(request, result, [&](QFileDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("添加墙纸"));
        EXPECT_EQ(d.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(d.defaultSuffix(), QStringLiteral("avi"));
        EXPECT_EQ(d.nameFilters().size(), 1);
        EXPECT_TRUE(d.testOption(QFileDialog::HideNameFilterDetails));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownNames(d).size() >= 2; }, 20000)) << "nothing listed";
        shown = shownNames(d);
        type(d, QStringLiteral("PHOTO.JPG"));
    }));
    // The filter matches without regard to case, as the original file system did.
    EXPECT_EQ(shown, QStringList({"PHOTO.JPG", "b.gif"}));
    EXPECT_EQ(result.path, folder.filePath(QStringLiteral("PHOTO.JPG")));
    EXPECT_EQ(result.fileTitle, QStringLiteral("PHOTO.JPG"));
    EXPECT_EQ(result.filterIndex, 1);
    EXPECT_EQ(result.flags, 0x1404u);

    // A typed name without extension gets the default one.
    ASSERT_TRUE(runRealDialog(request, result, [](QFileDialog& d) { type(d, QStringLiteral("clip")); }));
    EXPECT_EQ(result.fileTitle, QStringLiteral("clip.avi"));
    EXPECT_EQ(result.flags, 0x1004u);

    EXPECT_FALSE(runRealDialog(request, result, [](QFileDialog& d) { d.reject(); }));
    EXPECT_EQ(result.filterIndex, -1);
}

}  // namespace
}  // namespace murvo::library
