// The Run key's values are the user's login autostart: a program path there
// enables its entry, anything else removes it, and the key always tells what
// would start at login.

#include "platform/Autostart.h"
#include "platform/registry/Registry.h"

#include "support/Files.h"
#include "support/RegistryValues.h"
#include "support/TempXdgFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace murvo::platform::registry {
namespace {

// Checks that writing a value under the Run key creates or removes a desktop entry in the
// autostart folder, and that reading the value back reflects the state of that entry. The tests
// open a key, write through set(), then compare what get() returns with the entry file on disk.
// The two can differ: the stored bytes and type are kept as given, while the entry depends on
// whether they name a program. Each test closes its key, because TearDown() counts the open ones.
constexpr const char* kRun = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

class RunKey : public ::testing::Test {
protected:
    void SetUp() override { program_ = dir_.path() + "/bin/murvo"; }
    void TearDown() override { EXPECT_EQ(openKeyCount(), 0); }

    // ASSERT macros need a function returning void, so a failed creation is only recorded here and
    // the key is returned all the same.
    HKEY run(HKEY hive = HKEY_LOCAL_MACHINE) {
        HKEY key = 0;
        EXPECT_EQ(RegCreateKeyEx(hive, kRun, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
        return key;
    }
    static LSTATUS set(HKEY key, const char* name, DWORD type, const QByteArray& data) {
        return testing::setRegistryValue(key, name, type, data);
    }
    // The text "missing" stands for the bytes of an absent value, which tells it apart from a
    // value stored empty.
    static std::pair<DWORD, QByteArray> get(HKEY key, const char* name) {
        return testing::registryValue(key, name, "missing");
    }
    QString entry() const { return dir_.path() + "/autostart/murvo.desktop"; }
    QByteArray entryBytes() const { return testing::contents(entry()); }
    // The program path as stored: followed by NULs.
    QByteArray padded() const { return program_.toUtf8() + QByteArray(8, '\0'); }

    testing::TempXdgFolder dir_;
    QString program_;
};

TEST_F(RunKey, APathEnablesTheEntryAndTheEmptyTextRemovesIt) {
    // Both hives drive the same entry file. The first round ends with it removed, so the second
    // starts without one.
    for (const HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        HKEY key = run(hive);
        ASSERT_EQ(set(key, "murvo", REG_SZ, padded()), ERROR_SUCCESS);
        // The expected entry is built from the path without its eight NULs: the padding must not
        // reach the entry, though the stored value keeps it.
        EXPECT_EQ(entryBytes(), autostart::entryText("murvo", program_));
        EXPECT_EQ(get(key, "murvo"), std::make_pair(REG_SZ, padded())) << "the stored bytes come back exactly";

        ASSERT_EQ(set(key, "murvo", REG_SZ, {}), ERROR_SUCCESS);
        EXPECT_FALSE(QFile::exists(entry()));
        EXPECT_EQ(get(key, "murvo"), std::make_pair(REG_SZ, QByteArray())) << "the value stays, empty";
        RegCloseKey(key);
    }
}

TEST_F(RunKey, ValuesThatNameNoProgramRemoveTheEntry) {
    struct Case {
        const char* label;
        DWORD type;
        QByteArray data;
    };
    const Case cases[] = {
        {"only NULs", REG_SZ, QByteArray(255, '\0')},
        {"a number", REG_DWORD, QByteArray("\x01\x00\x00\x00", 4)},
        {"a path as binary data", REG_BINARY, "/bin/murvo"},
    };
    HKEY key = run();
    for (const Case& c : cases) {
        // Enabling the entry before each case makes sure that this case, not the one before it, is
        // what removes it.
        ASSERT_EQ(set(key, "murvo", REG_SZ, padded()), ERROR_SUCCESS);
        ASSERT_TRUE(QFile::exists(entry()));
        EXPECT_EQ(set(key, "murvo", c.type, c.data), ERROR_SUCCESS) << c.label;
        EXPECT_FALSE(QFile::exists(entry())) << c.label;
        EXPECT_EQ(get(key, "murvo"), std::make_pair(c.type, c.data)) << c.label;
    }
    RegCloseKey(key);
}

TEST_F(RunKey, AnEntryRemovedOrChangedOutsideReadsAsSwitchedOff) {
    HKEY key = run();
    const auto outside = [&](const char* label, const std::function<void()>& change) {
        // Each change starts from a freshly written entry, so the deletion in the first case does
        // not carry over to the second.
        ASSERT_EQ(set(key, "murvo", REG_SZ, padded()), ERROR_SUCCESS);
        change();
        EXPECT_EQ(get(key, "murvo"), std::make_pair(REG_SZ, QByteArray())) << label;
    };
    outside("entry deleted", [&] { QFile::remove(entry()); });
    outside("entry turned off by a session's settings", [&] {
        QFile file(entry());
        // Appending keeps the entry otherwise intact; in a desktop entry Hidden=true means the
        // same as a deleted file.
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("Hidden=true\n");
    });
    // Writing the value again brings the entry back.
    ASSERT_EQ(set(key, "murvo", REG_SZ, padded()), ERROR_SUCCESS);
    EXPECT_EQ(get(key, "murvo"), std::make_pair(REG_SZ, padded()));
    RegCloseKey(key);
}

TEST_F(RunKey, AnEntryThatCannotBeWrittenStoresNothing) {
    HKEY key = run();
    // This gives the failed write below an old value to keep. It must not create the autostart
    // folder, or the blocking file could not be opened.
    ASSERT_EQ(set(key, "murvo", REG_SZ, {}), ERROR_SUCCESS);
    // The autostart folder cannot be made: a file stands in its place.
    {
        QFile blocker(dir_.path() + "/autostart");
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(set(key, "murvo", REG_SZ, padded()), ERROR_ACCESS_DENIED);
    EXPECT_EQ(get(key, "murvo"), std::make_pair(REG_SZ, QByteArray())) << "the old value stays";

    struct Case {
        const char* label;
        const char* name;
        QByteArray data;
        LSTATUS expected;
    };
    const Case cases[] = {
        {"a relative path", "relative", "bin/murvo", ERROR_BAD_PATHNAME},
        {"a path after spaces", "spaced", "  /bin/murvo", ERROR_BAD_PATHNAME},
        {"a name that is no file name", "../murvo", "/bin/murvo", ERROR_INVALID_PARAMETER},
    };
    // With the blocking file gone, the refusals below come from the path or the name alone.
    QFile::remove(dir_.path() + "/autostart");
    for (const Case& c : cases) {
        EXPECT_EQ(set(key, c.name, REG_SZ, c.data), c.expected) << c.label;
        EXPECT_EQ(get(key, c.name).second, QByteArray("missing")) << c.label;
    }
    // Hidden files are listed too, so a leftover whose name starts with a dot would show.
    EXPECT_EQ(QDir(dir_.path() + "/autostart").entryList(QDir::Files | QDir::Hidden), QStringList{});
    RegCloseKey(key);
}

TEST_F(RunKey, OtherKeysHaveNoEffectAtLogin) {
    HKEY key = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce", 0, nullptr,
                             0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // Under RunOnce the path is plain data: it reads back in full although no entry exists, where
    // the Run key would return empty text.
    EXPECT_EQ(set(key, "murvo", REG_SZ, padded()), ERROR_SUCCESS);
    EXPECT_FALSE(QFile::exists(entry()));
    EXPECT_EQ(get(key, "murvo"), std::make_pair(REG_SZ, padded()));
    RegCloseKey(key);
}

}  // namespace
}  // namespace murvo::platform::registry
