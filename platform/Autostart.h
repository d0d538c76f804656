#pragma once

// The user's login autostart: XDG autostart entries, one Desktop Entry file
// per program in $XDG_CONFIG_HOME/autostart (~/.config when unset), which
// every desktop session (GNOME, KDE, XFCE, systemd's xdg-autostart generator,
// ...) starts at login. An entry is ours by its name: enabling writes it,
// disabling removes it, the Desktop Entry way to turn it off.
//
// Exec names the program as one argument, quoted by the Desktop Entry rules,
// so no character of the path can change the command. Session managers still
// disagree on some characters of a program's own path, quoted or not:
// systemd's generator unescapes a backslash twice, keeps "%%" doubled in the
// program's name and refuses quotes, "$" and "`" there; GLib looks for the
// program before undoing "%%". So Exec names a program directly only when its
// path is made of clean characters; any other program is started through a
// link of ours with a clean name, $XDG_CONFIG_HOME/Murvo/links/<name>, that
// points to it.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace murvo::platform::autostart {

enum class Status {
    Done,
    BadName,      // the name cannot be an entry's file name
    NotAbsolute,  // the program is not given by an absolute path
    NoCleanPath,  // neither the program nor the link would have a clean path
    NotWritable,  // the entry (or the link) could not be written or removed
};

// A name made of ASCII letters, digits, "-", "_" and "." that does not start
// with ".", so that "<name>.desktop" is a plain file name.
bool isValidName(const QString& name);

// The entry file of name.
QString entryFile(const QString& name);
// Where the clean-name link of name lives.
QString linkFile(const QString& name);

// True for an absolute path that every session manager starts correctly when
// Exec names it directly: letters and digits of any script, space and
// "/._-+,@" only.
bool isCleanPath(const QString& path);

// One Exec argument: in double quotes with '"', '`', '$' and '\' escaped by a
// backslash and '%' doubled, then with the string escapes of a Desktop Entry
// value applied (a backslash doubled, newline, tab and carriage return as
// \n, \t, \r).
QString quoteExecArgument(const QString& argument);

// A Desktop Entry string value with its escapes (backslash, newline, tab,
// carriage return, and a leading space as \s).
QString escapeString(const QString& value);

// The path that the entry of name names in Exec for program: program itself
// when it is clean, else the link; empty when that is not clean either.
QString execTarget(const QString& name, const QString& program);

// The whole entry of name that starts target, with arguments after it (plain
// words of ours, such as "--restore-wallpaper", written as they are).
QByteArray entryText(const QString& name, const QString& target, const QStringList& arguments = {});

// Writes the entry of name so that program starts at login (and the link to
// it, when one is needed); an existing entry of that name is replaced whole.
// Returns Done, or why nothing could be written (the old entry then stays).
Status enable(const QString& name, const QString& program, const QStringList& arguments = {});

// Removes the entry of name and its link. Returns Done (also when there was
// no entry), or NotWritable when the entry could not be removed.
Status disable(const QString& name);

// True when the entry of name is exactly the one enable(name, program,
// arguments) writes (and its link, if any, points to program).
bool isEnabled(const QString& name, const QString& program, const QStringList& arguments = {});

}  // namespace murvo::platform::autostart
