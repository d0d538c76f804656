// The program's idea of where it lives.

#include "platform/Application.h"
#include "platform/FileNames.h"

#include <gtest/gtest.h>

namespace murvo::platform {
namespace {

TEST(Application, ProgramFolderRule) {
    struct Case {
        const char* label;
        const char* programFile;
        const char* appPath;
        const char* exePath;
    };
    const Case cases[] = {
        {"ordinary folder", "/opt/Murvo/murvo", "/opt/Murvo", "/opt/Murvo/murvo"},
        // The root folder ends with its separator, which the rule removes.
        {"root folder", "/murvo", "", "/murvo"},
        {"Chinese and spaces", "/home/李 雷/墙纸/murvo", "/home/李 雷/墙纸", "/home/李 雷/墙纸/murvo"},
    };
    for (const Case& c : cases) {
        const Application app = Application::forProgramFile(QString::fromUtf8(c.programFile));
        EXPECT_EQ(app.folder, QString::fromUtf8(c.appPath)) << c.label;
        EXPECT_EQ(app.programFile, QString::fromUtf8(c.exePath)) << c.label;
        EXPECT_EQ(app.folder + "/TEMP", QString::fromUtf8(c.appPath) + "/TEMP") << c.label;
    }
    EXPECT_EQ(Application::forProgramFile("/murvo").folder + "/TEMP", QString("/TEMP"));
}

TEST(Application, FolderNamedWithBytesThatAreNoUtf8IsKept) {
    const QString folder = fileNameFromBytes("/opt/Murvo\xff\xfe-\xe9");
    const Application app = Application::forProgramFile(folder + "/murvo");
    EXPECT_EQ(fileNameToBytes(app.folder), QByteArray("/opt/Murvo\xff\xfe-\xe9"));
    EXPECT_EQ(fileNameToBytes(app.programFile), QByteArray("/opt/Murvo\xff\xfe-\xe9/murvo"));
}

TEST(Application, CaptionIsTitleSpaceVersion) {
    Application app;
    app.major = 1;
    app.minor = 5;
    app.revision = 6;
    EXPECT_EQ(app.caption(), QString("Murvo 1.5.6"));
}

TEST(Application, RunningProgramKnowsItsFile) {
    const Application app = Application::running();
    EXPECT_TRUE(app.programFile.endsWith("/ApplicationTest")) << app.programFile.toStdString();
    EXPECT_EQ(app.programFile, app.folder + "/ApplicationTest");
    EXPECT_EQ(app.title, QString("Murvo"));
}

}  // namespace
}  // namespace murvo::platform
