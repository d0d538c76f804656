// The per-user store keeps every text exactly, and tells absent from empty.

#include "platform/SettingsStore.h"

#include "support/TempXdgFolder.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace murvo::platform {
namespace {

class ConfigFolder : public ::testing::Test {
protected:
    testing::TempXdgFolder dir_;
    IniSettingsStore store_;
};

TEST_F(ConfigFolder, TextsComeBackExactly) {
    const char* texts[] = {
        "在此输入文字", "", "a, b, c", "\"quoted\"", "back\\slash", "  leading and trailing  ", "100%",
        "semi;colon # hash", "=equals=", "line\nbreak", "18 Dec 2026 10:20:16", "@Variant(fake)",
    };
    int i = 0;
    for (const char* text : texts) {
        const QString key = QStringLiteral("k%1").arg(i++);
        store_.save("Murvo", "SetLog", key, QString::fromUtf8(text));
        EXPECT_EQ(store_.read("Murvo", "SetLog", key, "default"), QString::fromUtf8(text)) << text;
    }
}

TEST_F(ConfigFolder, AbsentKeyGivesTheDefaultAndTheFileLivesUnderXdgConfigHome) {
    EXPECT_EQ(store_.read("Murvo", "SetLog", "BHJG", "10"), QString("10"));
    store_.save("Murvo", "SetLog", "BHJG", "3600");
    EXPECT_EQ(IniSettingsStore::fileFor("Murvo"), dir_.path() + "/Murvo/Murvo.ini");
    EXPECT_TRUE(QFile::exists(dir_.path() + "/Murvo/Murvo.ini"));
    EXPECT_EQ(store_.read("Murvo", "SetLog", "BHJG", "10"), QString("3600"));
    EXPECT_EQ(store_.read("Murvo", "Other", "BHJG", "10"), QString("10"));
    // Nothing but the store itself is left in its folder: no temporary file.
    EXPECT_EQ(QDir(dir_.path() + "/Murvo").entryList(QDir::Files | QDir::Hidden), QStringList{"Murvo.ini"});
}

// The store writes its INI text itself; QSettings must find in it what it
// would have written, byte for byte, so that older files and ours read alike.
TEST_F(ConfigFolder, TheFileIsWhatQSettingsWritesForTheSameValues) {
    const char* texts[] = {
        "在此输入文字", "", "a, b, c", "\"quoted\"", "back\\slash", "  leading and trailing  ", "100%",
        "semi;colon # hash", "line\nbreak", "@Variant(fake)", "tab\there", "\x01" "5x", "é", "[sec]", "a=b",
    };
    const char* names[] = {"SetLog", "General", "a b", "中", "sub/key", "%x", "é"};
    QTemporaryDir elsewhere;
    QSettings qt(elsewhere.filePath("qt.ini"), QSettings::IniFormat);
    int i = 0;
    for (const char* section : names)
        for (const char* key : names) {
            const QString text = QString::fromUtf8(texts[i++ % std::size(texts)]);
            store_.save("Murvo", QString::fromUtf8(section), QString::fromUtf8(key), text);
            qt.setValue(QString::fromUtf8(section) + '/' + QString::fromUtf8(key), text);
        }
    qt.sync();
    QFile ours(IniSettingsStore::fileFor("Murvo")), theirs(elsewhere.filePath("qt.ini"));
    ASSERT_TRUE(ours.open(QIODevice::ReadOnly) && theirs.open(QIODevice::ReadOnly));
    EXPECT_EQ(ours.readAll().toStdString(), theirs.readAll().toStdString());
}

TEST_F(ConfigFolder, AFileQSettingsWroteReadsAsItDid) {
    QDir().mkpath(dir_.path() + "/Murvo");
    {
        QSettings old(IniSettingsStore::fileFor("Murvo"), QSettings::IniFormat);
        old.setValue("SetLog/BHJG", "3600");
        old.setValue("SetLog/Title", QString::fromUtf8("在此, 输入"));
        old.setValue("Other/a b", "@at");
    }
    EXPECT_EQ(store_.read("Murvo", "SetLog", "BHJG", "10"), QString("3600"));
    EXPECT_EQ(store_.read("Murvo", "SetLog", "Title", ""), QString::fromUtf8("在此, 输入"));
    EXPECT_EQ(store_.read("Murvo", "Other", "a b", ""), QString("@at"));
    store_.save("Murvo", "SetLog", "BHJG", "60");
    const QSettings after(IniSettingsStore::fileFor("Murvo"), QSettings::IniFormat);
    EXPECT_EQ(after.value("SetLog/BHJG").toString(), QString("60"));
    EXPECT_EQ(after.value("Other/a b").toString(), QString("@at")) << "the other values stay";
}

}  // namespace
}  // namespace murvo::platform
