#pragma once

// A temporary folder standing in for one of the user's XDG folders
// (XDG_CONFIG_HOME by default) while it lives, so that a test reads and
// writes nothing of the user's. The variable's earlier value comes back at
// the end.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace murvo::testing {

class TempXdgFolder {
public:
    explicit TempXdgFolder(const char* variable = "XDG_CONFIG_HOME")
        : variable_(variable), saved_(qgetenv(variable)), wasSet_(qEnvironmentVariableIsSet(variable)) {
        qputenv(variable_, folder_.path().toLocal8Bit());
    }
    ~TempXdgFolder() {
        if (wasSet_)
            qputenv(variable_, saved_);
        else
            qunsetenv(variable_);
    }
    TempXdgFolder(const TempXdgFolder&) = delete;
    TempXdgFolder& operator=(const TempXdgFolder&) = delete;

    QString path() const { return folder_.path(); }
    bool isValid() const { return folder_.isValid(); }

private:
    const char* variable_;
    QByteArray saved_;
    bool wasSet_;
    QTemporaryDir folder_;
};

}  // namespace murvo::testing
