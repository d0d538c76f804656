// Autostart entries are checked by the programs that read them at login:
// desktop-file-validate, GLib's desktop-entry launcher (gio launch) and
// systemd's xdg-autostart generator, whose ExecStart systemd-analyze
// verifies. The program started must be exactly the program asked for.

#include "platform/Autostart.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

namespace murvo::platform::autostart {
namespace {

const QString kGenerator = QStringLiteral("/usr/lib/systemd/user-generators/systemd-xdg-autostart-generator");

struct Ran {
    bool started = false;
    int exitCode = -1;
    QString output;
};

Ran run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment = {}) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(environment.isEmpty() ? QProcessEnvironment::systemEnvironment() : environment);
    process.start(program, arguments);
    Ran ran;
    ran.started = process.waitForStarted(10000);
    if (!ran.started) return ran;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
    }
    ran.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    ran.output = QString::fromUtf8(process.readAll());
    return ran;
}

// A stand-in program that writes the arguments it was started with, $0
// first, each followed by a NUL, to $MURVO_RECORD.
void writeRecorder(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path())) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("#!/bin/sh\n"
               "printf '%s\\0' \"$0\" \"$@\" > \"$MURVO_RECORD.part\"\n"
               "mv \"$MURVO_RECORD.part\" \"$MURVO_RECORD\"\n");
    file.close();
    ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
}

// desktop-file-validate's complaints; empty when it accepts the file quietly.
QString validationComplaints(const QString& entry) {
    const Ran ran = run(QStringLiteral("desktop-file-validate"), {entry});
    if (!ran.started) return QStringLiteral("desktop-file-validate did not start (desktop-file-utils missing?)");
    if (ran.exitCode != 0 || !ran.output.isEmpty())
        return QStringLiteral("exit %1: %2").arg(ran.exitCode).arg(ran.output);
    return {};
}

// The arguments GLib starts entry with, as the started program saw them;
// nothing when GLib started nothing.
std::optional<QStringList> startedByGLib(const QString& entry, QString* why) {
    QTemporaryDir scratch;
    const QString record = scratch.path() + QStringLiteral("/record");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MURVO_RECORD"), record);
    const Ran ran = run(QStringLiteral("gio"), {QStringLiteral("launch"), entry}, environment);
    if (!ran.started || ran.exitCode != 0) {
        *why = QStringLiteral("gio launch: exit %1: %2").arg(ran.exitCode).arg(ran.output);
        return std::nullopt;
    }
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(record) && waited.elapsed() < 10000) QThread::msleep(20);
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("the started program wrote no record");
        return std::nullopt;
    }
    QStringList arguments = QString::fromUtf8(file.readAll()).split(QChar(u'\0'));
    arguments.removeLast();  // after the last NUL
    return arguments;
}

// The argument vector systemd makes of an ExecStart= value: the prefixes,
// words split at blanks, double or single quotes, C escapes and "%%". Nothing
// for another specifier or, without the ":" prefix, a "$" (both would be
// expanded by systemd).
std::optional<QStringList> execStartArguments(const QByteArray& value) {
    qsizetype i = 0;
    bool noExpansion = false;
    while (i < value.size() && QByteArray("@-:+!").contains(value[i])) noExpansion |= value[i++] == ':';
    QStringList words;
    QByteArray word;
    bool inWord = false;
    char quote = 0;
    for (; i < value.size(); ++i) {
        const char c = value[i];
        if (!quote && (c == ' ' || c == '\t')) {
            if (inWord) words << QString::fromUtf8(word);
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (!quote && (c == '"' || c == '\'')) {
            quote = c;
        } else if (quote && c == quote) {
            quote = 0;
        } else if (c == '\\') {
            if (++i >= value.size()) return std::nullopt;
            const char e = value[i];
            const QByteArray plain = QByteArray::fromRawData("\\\"'nts", 6);
            const char meant[] = {'\\', '"', '\'', '\n', '\t', ' '};
            if (const qsizetype at = plain.indexOf(e); at >= 0) {
                word += meant[at];
            } else if (e == 'x' && i + 2 < value.size()) {
                word += char(value.mid(i + 1, 2).toInt(nullptr, 16));
                i += 2;
            } else if (e >= '0' && e <= '7' && i + 2 < value.size()) {
                word += char(value.mid(i, 3).toInt(nullptr, 8));
                i += 2;
            } else {
                return std::nullopt;
            }
        } else if (c == '%') {
            if (i + 1 >= value.size() || value[i + 1] != '%') return std::nullopt;
            word += '%';
            ++i;
        } else if (c == '$' && !noExpansion) {
            return std::nullopt;
        } else {
            word += c;
        }
    }
    if (quote) return std::nullopt;
    if (inWord) words << QString::fromUtf8(word);
    return words;
}

// The arguments of the service systemd's generator makes of the autostart
// entries in configHome for name; nothing when it makes none or
// systemd-analyze rejects it.
std::optional<QStringList> startedBySystemd(const QString& configHome, const QString& name, QString* why) {
    if (!QFile::exists(kGenerator)) {
        *why = kGenerator + QStringLiteral(" is missing (systemd not installed?)");
        return std::nullopt;
    }
    QTemporaryDir out;
    const QStringList folders{out.path() + "/normal", out.path() + "/early", out.path() + "/late"};
    for (const QString& folder : folders) QDir().mkpath(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), out.path() + "/no-system-entries");
    const Ran generated = run(kGenerator, folders, environment);
    QString unit;
    for (const QString& folder : folders) {
        const QString candidate = folder + QStringLiteral("/app-%1@autostart.service").arg(name);
        if (QFile::exists(candidate)) unit = candidate;
    }
    if (unit.isEmpty()) {
        *why = QStringLiteral("the generator made no service: ") + generated.output;
        return std::nullopt;
    }
    QFile file(unit);
    file.open(QIODevice::ReadOnly);
    const QByteArrayList lines = file.readAll().split('\n');
    QByteArray execStart;
    for (const QByteArray& line : lines)
        if (line.startsWith("ExecStart=")) execStart = line.mid(int(qstrlen("ExecStart=")));
    const Ran verified =
        run(QStringLiteral("systemd-analyze"), {QStringLiteral("verify"), QStringLiteral("--man=no"), unit});
    if (verified.exitCode != 0) {
        *why = QStringLiteral("systemd-analyze verify: ") + verified.output;
        return std::nullopt;
    }
    const std::optional<QStringList> arguments = execStartArguments(execStart);
    if (!arguments) *why = QStringLiteral("ExecStart=") + QString::fromUtf8(execStart);
    return arguments;
}

QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

class Autostart : public ::testing::Test {
protected:
    void SetUp() override { useConfigHome(dir_.path() + "/config"); }
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }
    void useConfigHome(const QString& folder) {
        configHome_ = folder;
        QDir().mkpath(folder);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
    }

    // Checks that the entry of name, as written, starts program exactly:
    // through target (program itself or the link) with no argument.
    void expectStartsAtLogin(const QString& label, const QString& program, const QString& target) {
        const std::string what = label.toStdString();
        EXPECT_EQ(validationComplaints(entryFile("murvo")), QString()) << what;
        QString why;
        const std::optional<QStringList> glib = startedByGLib(entryFile("murvo"), &why);
        EXPECT_EQ(glib, std::optional<QStringList>(QStringList{target})) << what << ": " << why.toStdString();
        const std::optional<QStringList> systemd = startedBySystemd(configHome_, "murvo", &why);
        EXPECT_EQ(systemd, std::optional<QStringList>(QStringList{target})) << what << ": " << why.toStdString();
        EXPECT_EQ(canonical(target), canonical(program)) << what;
        EXPECT_TRUE(isEnabled("murvo", program)) << what;
    }

    QTemporaryDir dir_;
    QString configHome_;
};

TEST_F(Autostart, EveryProgramPathStartsExactlyThatProgram) {
    struct Case {
        const char* label;
        const char* folder;  // the program is <folder>/murvo
        bool viaLink;
    };
    const Case cases[] = {
        {"plain", "bin", false},
        {"space", "My Programs", false},
        {"Chinese characters", "壁纸 工具", false},
        {"plus, comma and at", "a+b,c@d", false},
        {"double quote", "say \"hi\"", true},
        {"single quote", "it's", true},
        {"backslash", "back\\slash", true},
        {"dollar", "$HOME", true},
        {"percent and a field code", "100% %f", true},
        {"equals", "a=b", true},
        {"backtick", "`id`", true},
        {"semicolon and hash", "a;b#c", true},
        {"newline", "line\nbreak", true},
    };
    for (const Case& c : cases) {
        const QString program = dir_.path() + "/programs/" + QString::fromUtf8(c.folder) + "/murvo";
        writeRecorder(program);
        ASSERT_EQ(enable("murvo", program), Status::Done) << c.label;
        const QString target = c.viaLink ? linkFile("murvo") : program;
        EXPECT_EQ(execTarget("murvo", program), target) << c.label;
        expectStartsAtLogin(QString::fromUtf8(c.label), program, target);
        EXPECT_EQ(QFileInfo::exists(linkFile("murvo")), c.viaLink) << c.label << ": a link only when needed";
    }
    ASSERT_EQ(disable("murvo"), Status::Done);
    EXPECT_FALSE(QFileInfo::exists(entryFile("murvo")));
    EXPECT_FALSE(QFileInfo(linkFile("murvo")).isSymLink());
    EXPECT_EQ(QDir(configHome_ + "/autostart").entryList(QDir::Files | QDir::Hidden), QStringList{});
}

TEST_F(Autostart, QuotingKeepsEveryArgumentWhole) {
    // GLib follows the Desktop Entry rules for arguments to the letter, so
    // every character can be tried there, as an argument after the program.
    const QString recorder = dir_.path() + "/bin/recorder";
    writeRecorder(recorder);
    const char* arguments[] = {
        "two words", "\"", "'", "\\", "\\\\\"", "$HOME", "${HOME}", "%", "%%", "%f", "%U", "a=b", "`id`", "$(id)",
        "壁纸", "line\nbreak", "tab\there", "carriage\rreturn", " leading", "trailing ", ";&|<>*?#~()[]{}!^",
    };
    for (const char* argument : arguments) {
        const QString text = QString::fromUtf8(argument);
        const QString file = dir_.path() + "/quoting.desktop";
        QFile entry(file);
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly | QIODevice::Truncate));
        entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=quoting\nExec=%1 %2\n")
                        .arg(quoteExecArgument(recorder), quoteExecArgument(text))
                        .toUtf8());
        entry.close();
        EXPECT_EQ(validationComplaints(file), QString()) << argument;
        QString why;
        EXPECT_EQ(startedByGLib(file, &why), std::optional<QStringList>(QStringList({recorder, text})))
            << argument << ": " << why.toStdString();
    }
}

TEST_F(Autostart, ALinkInAFolderWithSpacesIsQuotedToo) {
    useConfigHome(dir_.path() + "/my config");
    const QString program = dir_.path() + "/50%/murvo";
    writeRecorder(program);
    ASSERT_EQ(enable("murvo", program), Status::Done);
    EXPECT_EQ(linkFile("murvo"), dir_.path() + "/my config/Murvo/links/murvo");
    expectStartsAtLogin(QStringLiteral("link with a space"), program, linkFile("murvo"));
}

// The wallpaper's login entry starts the program with an argument of ours,
// directly and through the link alike.
TEST_F(Autostart, AnEntryWithArgumentsStartsTheProgramWithThem) {
    const QStringList arguments{QStringLiteral("--restore-wallpaper")};
    for (const char* folder : {"bin", "it's"}) {
        const QString program = dir_.path() + "/" + QString::fromUtf8(folder) + "/murvo";
        writeRecorder(program);
        ASSERT_EQ(enable("murvo-wallpaper", program, arguments), Status::Done) << folder;
        const QString target = execTarget("murvo-wallpaper", program);
        const QString entry = entryFile("murvo-wallpaper");
        EXPECT_EQ(validationComplaints(entry), QString()) << folder;
        QString why;
        EXPECT_EQ(startedByGLib(entry, &why), std::optional<QStringList>(QStringList{target} + arguments))
            << folder << ": " << why.toStdString();
        // systemd's unit name escapes the "-" of the entry's name.
        EXPECT_EQ(startedBySystemd(configHome_, "murvo\\x2dwallpaper", &why),
                  std::optional<QStringList>(QStringList{target} + arguments))
            << folder << ": " << why.toStdString();
        EXPECT_TRUE(isEnabled("murvo-wallpaper", program, arguments)) << folder;
        EXPECT_FALSE(isEnabled("murvo-wallpaper", program)) << folder << ": the arguments are part of the entry";
    }
}

TEST_F(Autostart, WhatCannotStartIsNotWritten) {
    useConfigHome(dir_.path() + "/100%config");
    struct Case {
        const char* label;
        QString name;
        QString program;
        Status expected;
    };
    const Case cases[] = {
        {"no clean path for program or link", "murvo", dir_.path() + "/a=b/murvo", Status::NoCleanPath},
        {"a relative path", "murvo", "bin/murvo", Status::NotAbsolute},
        {"the empty text", "murvo", "", Status::NotAbsolute},
        {"a name that leaves the folder", "../murvo", dir_.path() + "/bin/murvo", Status::BadName},
        {"a hidden name", ".murvo", dir_.path() + "/bin/murvo", Status::BadName},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(enable(c.name, c.program), c.expected) << c.label;
        EXPECT_FALSE(isEnabled(c.name, c.program)) << c.label;
    }
    EXPECT_FALSE(QFileInfo::exists(configHome_ + "/autostart"));
    EXPECT_FALSE(QFileInfo::exists(configHome_ + "/Murvo"));
    // A clean program needs no link, so the folder's name does not matter.
    EXPECT_EQ(enable("murvo", dir_.path() + "/bin/murvo"), Status::Done);
}

TEST_F(Autostart, TheEntryIsOnlyEnabledForTheProgramItWasWrittenFor) {
    const QString first = dir_.path() + "/a%/murvo";
    const QString second = dir_.path() + "/b%/murvo";
    const QString clean = dir_.path() + "/clean/murvo";
    writeRecorder(first);
    writeRecorder(second);
    writeRecorder(clean);

    ASSERT_EQ(enable("murvo", first), Status::Done);
    EXPECT_TRUE(isEnabled("murvo", first));
    EXPECT_FALSE(isEnabled("murvo", second)) << "the link points to the first program";
    EXPECT_FALSE(isEnabled("murvo", clean));

    ASSERT_EQ(enable("murvo", second), Status::Done);
    EXPECT_FALSE(isEnabled("murvo", first));
    EXPECT_TRUE(isEnabled("murvo", second));

    ASSERT_EQ(enable("murvo", clean), Status::Done);
    EXPECT_TRUE(isEnabled("murvo", clean));
    EXPECT_FALSE(QFileInfo(linkFile("murvo")).isSymLink()) << "a direct entry leaves no link behind";

    // A changed entry is no longer ours to vouch for.
    QFile entry(entryFile("murvo"));
    ASSERT_TRUE(entry.open(QIODevice::Append));
    entry.write("X-GNOME-Autostart-enabled=false\n");
    entry.close();
    EXPECT_FALSE(isEnabled("murvo", clean));
}

TEST_F(Autostart, AnEntryThatCannotBeReplacedKeepsItsLink) {
    const QString first = dir_.path() + "/a%/murvo";
    const QString second = dir_.path() + "/b%/murvo";
    ASSERT_EQ(enable("murvo", first), Status::Done);
    // A folder in the entry's place: the new entry cannot be renamed over it.
    ASSERT_TRUE(QFile::remove(entryFile("murvo")));
    ASSERT_TRUE(QDir().mkpath(entryFile("murvo")));

    EXPECT_EQ(enable("murvo", second), Status::NotWritable);
    EXPECT_EQ(QFileInfo(linkFile("murvo")).symLinkTarget(), first);
    EXPECT_EQ(QDir(configHome_ + "/autostart").entryList(QDir::Files | QDir::Hidden), QStringList{});
}

TEST(AutostartText, EntryFormAndEscapes) {
    struct Case {
        const char* label;
        QString got;
        QString expected;
    };
    const Case cases[] = {
        {"plain argument", quoteExecArgument("/opt/murvo"), R"("/opt/murvo")"},
        {"quote, backtick, dollar", quoteExecArgument("a\"`$"), R"("a\\"\\`\\$")"},
        {"backslash: quoted, then escaped as a string", quoteExecArgument("a\\b"), R"("a\\\\b")"},
        {"percent doubled", quoteExecArgument("100%"), R"("100%%")"},
        {"newline", quoteExecArgument("a\nb"), R"("a\nb")"},
        {"string escapes", escapeString(" a\\b\tc\rd\n"), R"(\sa\\b\tc\rd\n)"},
        {"inner spaces stay", escapeString("a b "), "a b "},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.label;

    EXPECT_EQ(entryText("murvo", "/opt/My Programs/murvo"),
              QByteArray("[Desktop Entry]\n"
                         "Type=Application\n"
                         "Name=murvo\n"
                         "Exec=\"/opt/My Programs/murvo\"\n"
                         "TryExec=/opt/My Programs/murvo\n"
                         "Terminal=false\n"
                         "X-GNOME-Autostart-enabled=true\n"));
}

}  // namespace
}  // namespace murvo::platform::autostart
