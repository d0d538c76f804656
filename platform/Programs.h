#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace murvo::platform {

// The command line the program uses for the system's display properties.
inline const QString kDisplayPropertiesCommand = QStringLiteral("rundll32.exe shell32.dll,Control_RunDLL DESK.cpl");

// Starts other programs without waiting for them, and opens addresses with
// the desktop's default handler.
class Programs {
public:
    virtual ~Programs() = default;
    // Starts commandLine with a window style (2: minimised, with the focus).
    // The display-properties command line starts the running desktop's own
    // display settings program. False when nothing could be started.
    virtual bool start(const QString& commandLine, int windowStyle) = 0;
    // Opens an address (a web page) in the default browser. False when no
    // handler took it.
    virtual bool open(const QString& address) = 0;
};

struct DisplaySettingsProgram {
    const char* desktop;  // as XDG_CURRENT_DESKTOP names it, lower case; "" for any
    QStringList argv;
};

// The display settings programs we know, for the running desktop first
// (XDG_CURRENT_DESKTOP, split on ':', without regard to case), then the rest.
std::vector<QStringList> displaySettingsCandidates(const QString& currentDesktop);

class DesktopPrograms final : public Programs {
public:
    bool start(const QString& commandLine, int windowStyle) override;
    bool open(const QString& address) override;
};

// Records what it was asked and answers as told, for tests.
class RecordingPrograms final : public Programs {
public:
    struct Started {
        QString commandLine;
        int windowStyle;
    };
    bool start(const QString& commandLine, int windowStyle) override {
        started.push_back({commandLine, windowStyle});
        return startSucceeds;
    }
    bool open(const QString& address) override {
        opened.push_back(address);
        return true;
    }
    bool startSucceeds = true;
    std::vector<Started> started;
    std::vector<QString> opened;
};

}  // namespace murvo::platform
