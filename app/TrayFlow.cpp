// Minimise to the notification area, restore from its icon, and the close
// question.

#include "frmMain.h"

#include "platform/WindowManagement.h"
#include "shell/ShellTexts.h"

#include <QTimer>

namespace murvo::app {

namespace {
// How long a window minimised for want of a notification area keeps looking
// for one (at login the tray may come up after the program).
constexpr int kTrayWaitMs = 15000;
constexpr int kTrayPollMs = 500;
}  // namespace

void frmMain::wireTray() {
    if (services_.tray) services_.tray->onEvent = [this](int event) { trayIcon_MouseMove(event); };
}

void frmMain::Immin_Click() {
    const platform::Screen& screen = services_.screen;
    WindowX = int(platform::roundHalfEven(x() * screen.twipsPerPixelX()));
    WindowY = int(platform::roundHalfEven(y() * screen.twipsPerPixelY()));
    if (services_.tray && services_.tray->available()) {
        services_.tray->add(windowIcon(), services_.application.Title);
        hide();
        return;
    }
    // With nowhere to show the icon a hidden window could never come back:
    // it goes to the taskbar, and to the tray if one turns up soon.
    showMinimized();
    auto* waiting = new QTimer(this);
    waiting->setInterval(kTrayPollMs);
    auto started = std::make_shared<int>(0);
    connect(waiting, &QTimer::timeout, this, [this, waiting, started] {
        *started += kTrayPollMs;
        if (services_.tray && services_.tray->available() && isMinimized()) {
            waiting->deleteLater();
            Immin_Click();
            return;
        }
        if (*started >= kTrayWaitMs || !isMinimized()) waiting->deleteLater();
    });
    waiting->start();
}

void frmMain::trayIcon_MouseMove(int event) {
    resetTitleButtons();
    if (event != platform::trayEvent::LeftButtonUp) return;
    platform::restoreWindow(this);
    SetAlwaysOnTopMode(this, true);
}

void frmMain::Imclose_Click() {
    const int answer =
        services_.messageBox.show(shell::closeQuestion(), shell::kCloseQuestionStyle, services_.application.Title, this);
    if (answer == platform::mb::Yes) unload();
    if (answer == platform::mb::No) Immin_Click();
}

}  // namespace murvo::app
