#pragma once

#include <QString>

namespace murvo::platform {

// The application's help file, opened by F1 with the desktop's default handler.
class HelpFile {
public:
    void setPath(const QString& path) { path_ = path; }
    QString path() const { return path_; }
    // Opens the file when it exists; false when there is none or nothing opened it.
    bool open() const;

private:
    QString path_;
};

}  // namespace murvo::platform
