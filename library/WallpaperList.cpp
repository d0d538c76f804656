#include "WallpaperList.h"

#include "platform/Folders.h"

namespace murvo::library {

bool isAcceptedName(const QString& name) {
    const QString tail = name.right(4).toLower();
    return tail == QLatin1String(".bmp") || tail == QLatin1String(".jpg") || tail == QLatin1String(".gif");
}

void WallpaperList::refresh(platform::ListBox& list, const QString& libraryFolder) {
    list.clear();
    list.addItem(kPlaceholder);
    FileCount = 0;
    FileNames = QStringList{QString()};

    platform::NameListing listing(libraryFolder + QStringLiteral("/*.*"));
    for (QString name = listing.next(); !name.isEmpty(); name = listing.next()) {
        if (!isAcceptedName(name)) continue;
        append(list, name);
    }
}

void WallpaperList::append(platform::ListBox& list, const QString& name) {
    ++FileCount;
    FileNames.push_back(name);
    list.addItem(name);
}

QString WallpaperList::fileName(int position) const {
    if (position < 0 || position >= FileNames.size()) return QString();
    return FileNames[position];
}

void WallpaperList::release() {
    FileNames = QStringList{QString()};
    FileCount = 0;
}

}  // namespace murvo::library
