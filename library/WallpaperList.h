#pragma once

// The wallpaper library: the picture files of the Wallpapers folder, the list
// box that shows them and the table of file names behind it. Position 0 of the
// list is always the placeholder "(无)"; positions 1 to FileCount are files.

#include "platform/Controls.h"

#include <QString>
#include <QStringList>

namespace murvo::library {

inline const QString kPlaceholder = QStringLiteral("(无)");

// A wallpaper is a name whose last four characters, in lower case, are
// ".bmp", ".jpg" or ".gif". The content is never looked at.
bool isAcceptedName(const QString& name);

class WallpaperList {
public:
    // FileNames(0) is the empty text; FileNames(i) the file of list entry i.
    // Between operations FileNames has exactly as many entries as the list.
    QStringList FileNames{QString()};
    int FileCount = 0;

    // Rebuilds list and table from the files of libraryFolder. Names that are
    // not wallpapers are passed over and the scan goes on, so one stray file
    // never hides the pictures after it. The list is left without a selection.
    void refresh(platform::ListBox& list, const QString& libraryFolder);
    // Adds one file name as the last entry.
    void append(platform::ListBox& list, const QString& name);
    // The file of position, or the empty text for the placeholder and for
    // positions outside the table.
    QString fileName(int position) const;
    // Drops the table when the window is unloaded.
    void release();
};

}  // namespace murvo::library
