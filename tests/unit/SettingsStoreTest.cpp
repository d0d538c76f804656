// The per-user store keeps every text exactly, and tells absent from empty.

#include "platform/SettingsStore.h"

#include "support/TempXdgFolder.h"

#include <QDir>
#include <QFile>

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

}  // namespace
}  // namespace murvo::platform
