/*
 * Turns a program's start at login on and off by writing, removing and comparing a desktop entry
 * file. enable checks the name and path, lets execTarget choose between the program and a link,
 * prepares the link if it is needed and writes the entry after it. isEnabled builds the same text
 * again with entryText and compares it byte for byte, so a change to that text makes entries
 * already on disk read as not enabled. The state is in the files alone; nothing is kept in memory
 * between calls.
 */
#include "Autostart.h"

#include "FileNames.h"
#include "StoredFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

namespace murvo::platform::autostart {

namespace {

QString configHome() { return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation); }

std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(fileNameToBytes(path).toStdString());
}

// Anything but a clear "not there" counts as there, links included.
bool exists(const QString& path) {
    // When the status cannot be read, as in a folder without access, the type is none and not
    // not_found, so this returns true and disable reports NotWritable.
    std::error_code error;
    return std::filesystem::symlink_status(fsPath(path), error).type() != std::filesystem::file_type::not_found;
}

// Points link at program, replacing whatever link was there in one step.
bool makeLink(const QString& link, const QString& program) {
    if (!QDir().mkpath(QFileInfo(link).path())) return false;
    const QString fresh = link + QStringLiteral(".new");
    std::error_code error;
    // create_symlink fails on a name that exists, so a fresh link left by an interrupted run has
    // to go first.
    std::filesystem::remove(fsPath(fresh), error);
    std::filesystem::create_symlink(fsPath(program), fsPath(fresh), error);
    if (error) return false;
    // rename replaces the link itself, not the file it points to, so link names either the old
    // program or the new one and is never missing in between.
    std::filesystem::rename(fsPath(fresh), fsPath(link), error);
    if (error) std::filesystem::remove(fsPath(fresh), error);
    return !error;
}

// Where link points; empty when it is no link.
QString linkTarget(const QString& link) {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(fsPath(link), error);
    return error ? QString() : fileNameFromBytes(QByteArray::fromStdString(target.native()));
}

}  // namespace

bool isValidName(const QString& name) {
    // linkFile adds no suffix to the name, so refusing a leading dot also keeps ".." from naming a
    // folder there.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) return false;
    for (const QChar c : name) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                           c == u'-' || c == u'_' || c == u'.';
        if (!plain) return false;
    }
    return true;
}

QString entryFile(const QString& name) {
    return configHome() + QStringLiteral("/autostart/") + name + QStringLiteral(".desktop");
}

QString linkFile(const QString& name) { return configHome() + QStringLiteral("/Murvo/links/") + name; }

bool isCleanPath(const QString& path) {
    if (!path.startsWith(QLatin1Char('/'))) return false;
    for (const QChar c : path) {
        // Works on single UTF-16 units. A surrogate is neither letter nor number, so a path with
        // characters beyond U+FFFF, or with bytes escaped by fileNameFromBytes, is not clean and
        // goes through the link.
        if (c.isLetterOrNumber()) continue;
        if (!QStringLiteral(" /._-+,@").contains(c)) return false;
    }
    return true;
}

QString escapeString(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\') out += QStringLiteral("\\\\");
        else if (c == u'\n') out += QStringLiteral("\\n");
        else if (c == u'\t') out += QStringLiteral("\\t");
        else if (c == u'\r') out += QStringLiteral("\\r");
        else if (c == u' ' && i == 0) out += QStringLiteral("\\s");
        else out += c;
    }
    return out;
}

QString quoteExecArgument(const QString& argument) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += QLatin1Char('\\');
        if (c == u'%') quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // Two layers, because a reader undoes the string escapes before the quoting: /a$b becomes
    // "/a\$b" by the loop above and "/a\\$b" in the file.
    return escapeString(quoted);
}

QString execTarget(const QString& name, const QString& program) {
    if (!program.startsWith(QLatin1Char('/'))) return {};
    if (isCleanPath(program)) return program;
    const QString link = linkFile(name);
    return isCleanPath(link) ? link : QString();
}

QByteArray entryText(const QString& name, const QString& target, const QStringList& arguments) {
    QString exec = quoteExecArgument(target);
    for (const QString& argument : arguments) exec += QLatin1Char(' ') + escapeString(argument);
    // One arg call fills in all three values, so a "%2" inside a value stays as it is; chained
    // calls would replace it.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=%1\n"
                                        "Exec=%2\n"
                                        "TryExec=%3\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(escapeString(name), exec, escapeString(target));
    return text.toUtf8();
}

Status enable(const QString& name, const QString& program, const QStringList& arguments) {
    if (!isValidName(name)) return Status::BadName;
    if (!program.startsWith(QLatin1Char('/'))) return Status::NotAbsolute;
    const QString target = execTarget(name, program);
    if (target.isEmpty()) return Status::NoCleanPath;

    const QString file = entryFile(name);
    if (!QDir().mkpath(QFileInfo(file).path())) return Status::NotWritable;
    const bool viaLink = target != program;
    // Read before makeLink overwrites the link, as the failure path below needs the old target to
    // put it back.
    const QString before = viaLink ? linkTarget(target) : QString();
    if (viaLink && !makeLink(target, program)) return Status::NotWritable;
    // Small and hard to notice when lost: forced to the disk before it
    // replaces the old entry.
    if (!storedfile::replace(file, entryText(name, target, arguments), storedfile::Sync::Yes)) {
        // The old entry stays, so its link must keep pointing where it did.
        if (viaLink && !before.isEmpty()) makeLink(target, before);
        else if (viaLink) QFile::remove(target);
        return Status::NotWritable;
    }
    // Only with the new entry in place is an older link no longer used. Removed earlier, it would
    // leave the old entry without a program if the write failed.
    if (!viaLink) QFile::remove(linkFile(name));
    return Status::Done;
}

Status disable(const QString& name) {
    if (!isValidName(name)) return Status::BadName;
    const QString file = entryFile(name);
    // The result is not looked at, since remove also fails when there was no entry, and that
    // counts as Done.
    QFile::remove(file);
    if (exists(file)) return Status::NotWritable;
    // A link left behind starts nothing without its entry.
    QFile::remove(linkFile(name));
    return Status::Done;
}

bool isEnabled(const QString& name, const QString& program, const QStringList& arguments) {
    if (!isValidName(name)) return false;
    const QString target = execTarget(name, program);
    if (target.isEmpty()) return false;
    QFile in(entryFile(name));
    if (!in.open(QIODevice::ReadOnly) || in.readAll() != entryText(name, target, arguments)) return false;
    // The entry of a linked program reads the same whatever the link points to, so the link's
    // target has to match as well.
    return target == program || linkTarget(target) == program;
}

}  // namespace murvo::platform::autostart
