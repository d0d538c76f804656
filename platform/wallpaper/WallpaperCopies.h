#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace murvo::platform::wallpaper {

// The files a desktop is given as its wallpaper. Desktops that cache the
// picture by its path do not refresh when handed the same path again, and a
// file the desktop shows must outlive the program, so every apply hands over
// a copy under a fresh name in a folder of the backend's own; once the
// desktop has taken it, the earlier copies go.
//
// Where the folder and the picture share a file system the copy is a hard
// link: the same bytes under a second name, made at once, which outlive the
// picture's own name. The pictures handed over are the compositions, always
// written anew and renamed over the old file, never rewritten in place, so a
// link keeps showing what it was made of.
class WallpaperCopies {
public:
    enum class Placing {
        LinkWherePossible,  // a hard link where the file systems allow, else a copy
        Copy,               // always a copy of the bytes
    };
    // Copies in folder (created when needed).
    explicit WallpaperCopies(QString folder, Placing placing = Placing::LinkWherePossible)
        : folder_(std::move(folder)), placing_(placing) {}

    // $XDG_DATA_HOME/Murvo/wallpapers/<backend>.
    static QString defaultFolder(const QString& backend);

    const QString& folder() const { return folder_; }

    // Links or copies source under a fresh name, complete before it appears
    // under that name. The copy's path, or the empty text when source cannot
    // be read or the folder cannot be written.
    QString place(const QString& source);
    // Saves image as a BMP file under a fresh name; the empty text on failure.
    QString placeImage(const QImage& image);
    // Removes every copy of the folder except keep; other files stay.
    void removeAllBut(const QString& keep);
    // Removes every copy of the folder except those of keep.
    void removeAllBut(const QStringList& keep);
    // Removes one copy (one the desktop did not take).
    void remove(const QString& copy);

private:
    // A name in the folder that no file has yet; empty when the folder
    // cannot be made.
    QString freshPath(const QString& suffix);

    QString folder_;
    Placing placing_;
};

}  // namespace murvo::platform::wallpaper
