// The registry routines on a temporary registry: what they write byte for
// byte, what they read back, and that a key that cannot be opened makes them
// change nothing.

#include "platform/registry/RegistryValues.h"

#include "support/RegistryValues.h"
#include "support/TempXdgFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace murvo::platform::registry {
namespace {

namespace reg = murvo::platform::registry;

constexpr const char* kKey = "SOFTWARE\\Murvo\\Routines";

class RegistryRoutines : public ::testing::Test {
protected:
    void SetUp() override { ensureKey(reg::HKEY_CURRENT_USER, kKey); }
    void TearDown() override { EXPECT_EQ(reg::openKeyCount(), 0) << "a routine left its key open"; }

    // The type and exact bytes stored under name; type REG_NONE when absent.
    static std::pair<reg::DWORD, QByteArray> stored(const char* name) {
        HKEY key = 0;
        reg::RegOpenKeyEx(reg::HKEY_CURRENT_USER, kKey, 0, reg::KEY_QUERY_VALUE, &key);
        auto value = testing::registryValue(key, name);
        reg::RegCloseKey(key);
        return value;
    }
    static LSTATUS write(const QString& name, int type, const QVariant& value) {
        HKEY key = 0;
        reg::RegOpenKeyEx(reg::HKEY_CURRENT_USER, kKey, 0, reg::KEY_ALL_ACCESS, &key);
        const LSTATUS result = writeValue(key, name, type, value);
        reg::RegCloseKey(key);
        return result;
    }
    static LSTATUS read(const QString& name, QVariant& value) {
        HKEY key = 0;
        reg::RegOpenKeyEx(reg::HKEY_CURRENT_USER, kKey, 0, reg::KEY_ALL_ACCESS, &key);
        const LSTATUS result = readValue(key, name, value);
        reg::RegCloseKey(key);
        return result;
    }

    testing::TempXdgFolder dir_;
};

TEST_F(RegistryRoutines, TextIsWrittenWithOneByteForEachCharacterAndNoNul) {
    const QString pathAndNuls = QStringLiteral("/opt/壁纸/murvo") + QString(6, QChar(u'\0'));
    struct Case {
        const char* label;
        QVariant value;
        QByteArray bytes;
        QVariant readBack;
    };
    const Case cases[] = {
        {"plain text", QStringLiteral("abc"), "abc", QStringLiteral("abc")},
        {"the empty text", QString(), "", QString("")},
        {"a number as text", 42, "42", QStringLiteral("42")},
        // 19 characters keep 19 of the 23 UTF-8 bytes: the path and 2 NULs,
        // the way a padded path keeps its bytes within its length.
        {"a path padded with NULs", pathAndNuls, QByteArray("/opt/壁纸/murvo") + QByteArray(2, '\0'),
         QStringLiteral("/opt/壁纸/murvo") + QString(2, QChar(u'\0'))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(write("v", 1, c.value), reg::ERROR_SUCCESS) << c.label;
        EXPECT_EQ(stored("v"), std::make_pair(reg::REG_SZ, c.bytes)) << c.label;
        QVariant value;
        EXPECT_EQ(read("v", value), reg::ERROR_SUCCESS) << c.label;
        EXPECT_EQ(value, c.readBack) << c.label;
        EXPECT_EQ(fetchValue(reg::HKEY_CURRENT_USER, kKey, "v"), c.readBack) << c.label;
    }
    // The empty text is a value, not an absence.
    EXPECT_TRUE(fetchValue(reg::HKEY_CURRENT_USER, kKey, "v").isValid());
}

TEST_F(RegistryRoutines, NumbersAreFourBytesLittleEndian) {
    struct Case {
        const char* label;
        QVariant value;
        QByteArray bytes;
        int readBack;
    };
    const Case cases[] = {
        {"positive", 123456, QByteArray("\x40\xe2\x01\x00", 4), 123456},
        {"negative", -2, QByteArray("\xfe\xff\xff\xff", 4), -2},
        {"numeric text", QStringLiteral("7"), QByteArray("\x07\x00\x00\x00", 4), 7},
        {"half rounds to even", 2.5, QByteArray("\x02\x00\x00\x00", 4), 2},
        {"largest", 2147483647, QByteArray("\xff\xff\xff\x7f", 4), 2147483647},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(write("n", 4, c.value), reg::ERROR_SUCCESS) << c.label;
        EXPECT_EQ(stored("n"), std::make_pair(reg::REG_DWORD, c.bytes)) << c.label;
        EXPECT_EQ(fetchValue(reg::HKEY_CURRENT_USER, kKey, "n"), QVariant(c.readBack)) << c.label;
    }
    // What is no 32-bit number writes nothing.
    for (const QVariant& bad : {QVariant(QStringLiteral("abc")), QVariant(2147483648.0)}) {
        EXPECT_EQ(write("bad", 4, bad), reg::ERROR_INVALID_PARAMETER) << bad.toString().toStdString();
        EXPECT_EQ(stored("bad").first, reg::REG_NONE);
    }
}

TEST_F(RegistryRoutines, OtherTypesAreNeitherWrittenNorRead) {
    EXPECT_EQ(write("other", 3, QStringLiteral("data")), reg::ERROR_SUCCESS);
    EXPECT_EQ(stored("other").first, reg::REG_NONE) << "nothing was written";

    HKEY key = 0;
    reg::RegOpenKeyEx(reg::HKEY_CURRENT_USER, kKey, 0, reg::KEY_ALL_ACCESS, &key);
    const std::uint8_t bytes[] = {1, 2, 3};
    ASSERT_EQ(reg::RegSetValueEx(key, "binary", 0, reg::REG_BINARY, bytes, 3), reg::ERROR_SUCCESS);
    reg::RegCloseKey(key);
    QVariant value = QStringLiteral("before");
    EXPECT_EQ(read("binary", value), -1);
    EXPECT_FALSE(value.isValid());
    EXPECT_FALSE(fetchValue(reg::HKEY_CURRENT_USER, kKey, "binary").isValid());

    value = QStringLiteral("before");
    EXPECT_EQ(read("missing", value), reg::ERROR_FILE_NOT_FOUND) << "the type-and-size query's code";
    EXPECT_FALSE(value.isValid());
}

TEST_F(RegistryRoutines, AKeyThatCannotBeOpenedChangesNothing) {
    const QString missing = QStringLiteral("SOFTWARE\\Murvo\\Missing");
    QFile file(reg::registryFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    storeValue(reg::HKEY_CURRENT_USER, missing, "v", QStringLiteral("x"), 1);
    EXPECT_FALSE(fetchValue(reg::HKEY_CURRENT_USER, missing, "v").isValid());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();

    // Once the key is made sure of, the same calls work, and making sure
    // again changes nothing.
    ensureKey(reg::HKEY_CURRENT_USER, missing);
    storeValue(reg::HKEY_CURRENT_USER, missing, "v", QStringLiteral("x"), 1);
    ensureKey(reg::HKEY_CURRENT_USER, missing);
    EXPECT_EQ(fetchValue(reg::HKEY_CURRENT_USER, missing, "v"), QVariant(QStringLiteral("x")));
}

}  // namespace
}  // namespace murvo::platform::registry
