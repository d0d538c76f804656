// The registry of our own: keys, values with their exact bytes, the result
// codes of the Windows calls, and a file that is never half-written and never
// crashes the program when damaged.

#include "platform/registry/Registry.h"

#include "support/Files.h"
#include "support/RegistryValues.h"
#include "support/TempXdgFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <vector>

namespace murvo::platform::registry {
namespace {

// Exercises the registry calls against a JSON file in a temporary folder: values and their types,
// key lookup, result codes, damaged files and folders that cannot be written. Tests get a handle
// from create() or a direct call, write and read through set() and get(), and compare the file
// itself where its content matters. Handles are the state to watch: a failed open or create must
// give 0, and TearDown() fails a test that leaves one open, so even handles opened only to check a
// result code need closing.
class Registry : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(openKeyCount(), 0) << "a test left a key open"; }

    // A failure is recorded but does not stop the test, since the function has to return a handle.
    // The disposition, when asked for, tells whether the key was new or already there.
    HKEY create(HKEY root, const char* path, DWORD* disposition = nullptr) {
        HKEY key = 0;
        EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                                 disposition),
                  ERROR_SUCCESS)
            << path;
        return key;
    }
    static LSTATUS set(HKEY key, const char* name, DWORD type, const QByteArray& data) {
        return testing::setRegistryValue(key, name, type, data);
    }
    static std::pair<DWORD, QByteArray> get(HKEY key, const char* name) { return testing::registryValue(key, name); }
    QByteArray fileBytes() const { return testing::contents(registryFile()); }

    testing::TempXdgFolder dir_;
};

TEST_F(Registry, ValuesKeepTheirTypeAndExactBytesAcrossOpens) {
    DWORD disposition = 0;
    HKEY key = create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Murvo\\Test", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    // The length is given because a plain literal would end at its first NUL, leaving one byte
    // instead of five.
    const QByteArray withNuls("a\0b\0\0", 5);
    const QByteArray binary("\xff\x00\x7f\x80", 4);
    EXPECT_EQ(set(key, "text", REG_SZ, withNuls), ERROR_SUCCESS);
    // The type is kept as a bare number, so one without a REG_ name here must come back unchanged.
    EXPECT_EQ(set(key, "bytes", 77, binary), ERROR_SUCCESS);
    // The empty name is the key's default value; the read below reaches the same value with a null
    // name.
    EXPECT_EQ(set(key, "", REG_SZ, "default"), ERROR_SUCCESS);
    EXPECT_EQ(set(key, "empty", REG_SZ, {}), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    EXPECT_EQ(registryFile(), dir_.path() + "/Murvo/registry.json");
    EXPECT_TRUE(QFile::exists(registryFile()));
    // Names are found whatever their case; the other hive is a separate tree.
    HKEY again = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "software\\MURVO\\test", 0, KEY_ALL_ACCESS, &again), ERROR_SUCCESS);
    EXPECT_EQ(get(again, "TEXT"), std::make_pair(REG_SZ, withNuls));
    EXPECT_EQ(get(again, "bytes"), std::make_pair(DWORD(77), binary));
    EXPECT_EQ(get(again, nullptr), std::make_pair(REG_SZ, QByteArray("default")));
    DWORD type = REG_NONE;
    // Starting at 99 shows that the query really writes the size 0. With a null buffer it reports
    // only type and size.
    DWORD size = 99;
    EXPECT_EQ(RegQueryValueEx(again, "empty", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(RegCloseKey(again), ERROR_SUCCESS);
    HKEY user = 0;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Murvo\\Test", 0, KEY_ALL_ACCESS, &user), ERROR_FILE_NOT_FOUND);

    // Creating an existing key opens it; replacing a value keeps one value.
    key = create(HKEY_LOCAL_MACHINE, "Software\\Murvo\\Test\\", &disposition);
    // Neither the trailing backslash nor the different case makes this a new key.
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    // "Text" replaces "text" together with its type, so the old REG_SZ must not survive beside the
    // new number.
    EXPECT_EQ(set(key, "Text", REG_DWORD, QByteArray("\x01\x00\x00\x00", 4)), ERROR_SUCCESS);
    EXPECT_EQ(get(key, "text"), std::make_pair(REG_DWORD, QByteArray("\x01\x00\x00\x00", 4)));
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Registry, ResultCodes) {
    HKEY parent = create(HKEY_CURRENT_USER, "Parent");
    EXPECT_EQ(set(parent, "v", REG_SZ, "12345"), ERROR_SUCCESS);

    // Handles that start at 77 prove that a failed call resets them to 0; one starting at 0 could
    // not show it.
    HKEY missing = 77;
    HKEY readOnly = 0;
    HKEY writeOnly = 0;
    HKEY noCreate = 0;
    HKEY sub = 0;
    HKEY bad = 77;
    HKEY volatileKey = 77;
    std::uint8_t small[2] = {'?', '?'};
    DWORD smallSize = sizeof small;
    DWORD type = REG_NONE;
    // Taken after the parent key and its value are written, so any later difference comes from the
    // calls in the table.
    const QByteArray before = fileBytes();

    struct Case {
        const char* label;
        LSTATUS got;
        LSTATUS expected;
    };
    // The calls run while this table is being built, from top to bottom, and the loop after it
    // only compares results. The order matters: the first row sets the handle that the next two
    // use, handles are opened before the rows that need them, and the read-only one is closed
    // twice at the end.
    const Case cases[] = {
        {"opening a key that does not exist", RegOpenKeyEx(HKEY_CURRENT_USER, "Nowhere", 0, KEY_ALL_ACCESS, &missing),
         ERROR_FILE_NOT_FOUND},
        {"a read with the failed handle", RegQueryValueEx(missing, "v", nullptr, &type, nullptr, &smallSize),
         ERROR_INVALID_HANDLE},
        {"a write with the failed handle", set(missing, "v", REG_SZ, "x"), ERROR_INVALID_HANDLE},
        {"a hive that is not kept", RegOpenKeyEx(0x80000000u, "", 0, KEY_ALL_ACCESS, &bad), ERROR_INVALID_HANDLE},
        {"a path with a leading backslash",
         RegCreateKeyEx(HKEY_CURRENT_USER, "\\Lead", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &bad, nullptr),
         ERROR_BAD_PATHNAME},
        {"a path with an empty name", RegOpenKeyEx(HKEY_CURRENT_USER, "Parent\\\\x", 0, KEY_ALL_ACCESS, &bad),
         ERROR_BAD_PATHNAME},
        {"a volatile key",
         RegCreateKeyEx(HKEY_CURRENT_USER, "Volatile", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &volatileKey, nullptr),
         ERROR_INVALID_PARAMETER},
        {"a value that does not exist", RegQueryValueEx(parent, "none", nullptr, &type, nullptr, &smallSize),
         ERROR_FILE_NOT_FOUND},
        {"a buffer too small", RegQueryValueEx(parent, "v", nullptr, &type, small, &smallSize), ERROR_MORE_DATA},
        {"opened for reading only", RegOpenKeyEx(HKEY_CURRENT_USER, "Parent", 0, KEY_QUERY_VALUE, &readOnly),
         ERROR_SUCCESS},
        {"writing through a read-only handle", set(readOnly, "v", REG_SZ, "x"), ERROR_ACCESS_DENIED},
        {"opened for writing only", RegOpenKeyEx(HKEY_CURRENT_USER, "Parent", 0, KEY_SET_VALUE, &writeOnly),
         ERROR_SUCCESS},
        {"reading through a write-only handle", RegQueryValueEx(writeOnly, "v", nullptr, &type, nullptr, &smallSize),
         ERROR_ACCESS_DENIED},
        {"opened without the right to create", RegOpenKeyEx(HKEY_CURRENT_USER, "Parent", 0, KEY_QUERY_VALUE, &noCreate),
         ERROR_SUCCESS},
        {"creating below it",
         RegCreateKeyEx(noCreate, "Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
         ERROR_ACCESS_DENIED},
        {"null data with a size", RegSetValueEx(parent, "v", 0, REG_SZ, nullptr, 3), ERROR_INVALID_PARAMETER},
        {"closing the read-only handle", RegCloseKey(readOnly), ERROR_SUCCESS},
        {"closing it again", RegCloseKey(readOnly), ERROR_INVALID_HANDLE},
        {"closing a hive", RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.label;

    // Failed opens leave the handle 0; a too-small buffer is left alone and
    // told the size needed; nothing failed changed the file.
    EXPECT_EQ(missing, 0u);
    EXPECT_EQ(bad, 0u);
    EXPECT_EQ(volatileKey, 0u);
    EXPECT_EQ(sub, 0u);
    // The value "12345" is five bytes, so the size goes from 2 to 5 with no NUL counted. The
    // refused read through the write-only handle, which comes later, must leave it at 5.
    EXPECT_EQ(smallSize, 5u);
    EXPECT_EQ(small[0], '?');
    EXPECT_EQ(fileBytes(), before);

    // The read-only handle was closed inside the table and the failed ones are 0, so these three
    // are all that is left to close.
    for (HKEY key : {parent, writeOnly, noCreate}) EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Registry, DamagedFileReadsAsEmptyAndTheNextWriteReplacesIt) {
    // HKEY_LOCAL_MACHINE\SOFTWARE\Murvo with one value; %1 goes before the key
    // Murvo, %2 is the value.
    const QString layout = QStringLiteral(R"({"format": "Murvo registry", "version": 1,
        "HKEY_CURRENT_USER": {"keys": [], "values": []},
        "HKEY_LOCAL_MACHINE": {"keys": [{"name": "SOFTWARE", "keys": [%1{"name": "Murvo", "keys": [],
            "values": [%2]}], "values": []}], "values": []}})");
    // Data is written as two hex digits per byte: 6b 65 70 74 spells "kept". Type 1 reads back as
    // REG_SZ.
    const QString kept = QStringLiteral(R"({"name": "v", "type": 1, "data": "6b657074"})");
    const auto file = [&](const QString& before, const QString& value) {
        // Passing both texts in one call fills %1 and %2 in a single pass, so nothing inside the
        // first text is taken for a placeholder.
        return layout.arg(before, value).toUtf8();
    };
    // Replaces the file behind the registry's back while no key is open; the next open has to see
    // the new bytes. They are flushed and closed when the QFile goes out of scope. The folder is
    // made here because the first call comes before any registry write.
    const auto write = [&](const QByteArray& bytes) {
        QFile out(registryFile());
        ASSERT_TRUE(QDir().mkpath(dir_.path() + "/Murvo"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    };

    // The well-formed file reads, so each case below fails for its damage alone.
    write(file({}, kept));
    HKEY key = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Murvo", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    EXPECT_EQ(get(key, "v"), std::make_pair(REG_SZ, QByteArray("kept")));
    RegCloseKey(key);

    struct Case {
        const char* label;
        QByteArray bytes;
    };
    // Most cases keep valid JSON and break one rule of the layout. The type must be a whole number
    // that fits 32 bits: 4294967296 is one more than the largest and would become 0 if cut down.
    // Three hex digits leave half a byte. Names differing only in case would make a lookup
    // ambiguous, as lookups ignore case.
    const Case cases[] = {
        {"random bytes", QByteArray("\x89PNG\r\n\x1a\n\0\0garbage", 18)},
        {"cut short", file({}, kept).left(120)},
        {"empty file", {}},
        {"another program's JSON", R"({"HKEY_LOCAL_MACHINE": {"keys": [], "values": []}})"},
        {"data that is no hex", file({}, R"({"name": "v", "type": 1, "data": "zz"})")},
        {"odd number of hex digits", file({}, R"({"name": "v", "type": 1, "data": "6b6"})")},
        {"negative type", file({}, R"({"name": "v", "type": -1, "data": ""})")},
        {"type beyond 32 bits", file({}, R"({"name": "v", "type": 4294967296, "data": ""})")},
        {"fractional type", file({}, R"({"name": "v", "type": 1.5, "data": ""})")},
        {"value without a name", file({}, R"({"type": 1, "data": ""})")},
        {"two keys whose names differ in case only", file(R"({"name": "murvo", "keys": [], "values": []},)", kept)},
        {"two values whose names differ in case only", file({}, kept + ", " + QString(kept).replace("\"v\"", "\"V\""))},
    };
    for (const Case& c : cases) {
        write(c.bytes);
        key = 77;
        // One bad value discards the whole file: the key Murvo is not found even where its own
        // record is well formed.
        EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Murvo", 0, KEY_ALL_ACCESS, &key), ERROR_FILE_NOT_FOUND)
            << c.label;
        EXPECT_EQ(key, 0u) << c.label;
        key = create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Murvo");
        EXPECT_EQ(set(key, "v", REG_SZ, "new"), ERROR_SUCCESS) << c.label;
        EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
        // Reading through a second handle, after the first is closed, shows that the new value
        // replaced the damaged content.
        HKEY reopened = 0;
        EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Murvo", 0, KEY_ALL_ACCESS, &reopened), ERROR_SUCCESS)
            << c.label;
        EXPECT_EQ(get(reopened, "v").second, QByteArray("new")) << c.label;
        RegCloseKey(reopened);
    }
}

TEST_F(Registry, ChangesAreWrittenWholeWithNothingLeftBeside) {
    HKEY key = create(HKEY_CURRENT_USER, "A\\B\\C");
    // Twenty rewrites give a temporary file many chances to be left behind; the exact listing
    // below, hidden files included, would show it.
    for (int i = 0; i < 20; ++i) set(key, "v", REG_SZ, QByteArray::number(i));
    RegCloseKey(key);
    EXPECT_EQ(QDir(dir_.path() + "/Murvo").entryList(QDir::Files | QDir::Hidden), QStringList{"registry.json"});
}

TEST_F(Registry, UnwritableFolderFailsAndCreatesNothing) {
    struct Case {
        const char* label;
        // Set where the obstacle is only a permission, which does not stop root.
        bool needsNonRoot;
        std::function<void()> prepare;
    };
    const QString murvo = dir_.path() + "/Murvo";
    const std::vector<Case> cases = {
        {"a file where the folder should be", false,
         [&] {
             QFile file(murvo);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         }},
        {"a read-only folder", true,
         [&] {
             ASSERT_TRUE(QDir().mkpath(murvo));
             // Without the write permission no file can be created in the folder, while it can
             // still be entered and read.
             ASSERT_TRUE(QFile::setPermissions(murvo, QFile::ReadOwner | QFile::ExeOwner));
         }},
    };
    for (const Case& c : cases) {
        if (c.needsNonRoot && geteuid() == 0) continue;  // root writes anyway
        // Clears what an earlier case left. Write permission comes first, since a read-only folder
        // cannot be emptied; then one call removes a folder and the other a plain file. On the
        // first round there is nothing to remove and the failures are ignored.
        QFile::setPermissions(murvo, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(murvo).removeRecursively();
        QFile::remove(murvo);
        c.prepare();

        HKEY key = 77;
        const LSTATUS result =
            RegCreateKeyEx(HKEY_CURRENT_USER, "X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        // Either code is accepted, because the two obstacles may fail at different steps.
        EXPECT_TRUE(result == ERROR_ACCESS_DENIED || result == ERROR_CANTWRITE) << c.label << ": " << result;
        EXPECT_EQ(key, 0u) << c.label;
        // The failed creation must not leave the key visible to later opens either.
        EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "X", 0, KEY_ALL_ACCESS, &key), ERROR_FILE_NOT_FOUND) << c.label;
        // Gives write permission back so that the temporary folder can be deleted after the test.
        QFile::setPermissions(murvo, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

}  // namespace
}  // namespace murvo::platform::registry
