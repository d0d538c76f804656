/*
 * Builds the main window, turns away a second instance and takes the window down again. The
 * constructor creates the controls first, because the wiring that follows attaches handlers to
 * them. Closing by any route ends in unload(), which releases resources in a fixed order and ends
 * the process last.
 */
#include "frmMain.h"

#include "StartWithSystem.h"
#include "shell/ControlTable.h"

#include <QCloseEvent>
#include <QShortcut>

#include <exception>

namespace murvo::app {

void guardedStep(const std::function<void()>& step) {
    try {
        // Only exceptions derived from std::exception are swallowed; anything else thrown still
        // reaches the caller.
        step();
    } catch (const std::exception&) {
    }
}

frmMain::frmMain(Services services)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), services_(std::move(services)), settings_(services_.store) {
    setObjectName(QStringLiteral("frmMain"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    QFont font = this->font();
    font.setPointSize(9);
    setFont(font);

    controls = shell::buildMainControls(this, services_.screen);
    wireStartWithSystem(*this);
    Timer1.setInterval(1000);
    wireComposition();
    wireScheduler();
    wireOptionSwitches();
    wireFrame();
    wireTray();
    wireAuxCommands();
    wireLibraryCommands();

    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, [this] { help_.open(); });
}

bool frmMain::Form_Initialize() {
    // Without a previousInstance callback the check counts as passed and start-up goes on.
    if (!services_.previousInstance || !services_.previousInstance()) return true;
    services_.messageBox.show(QStringLiteral("此程序已经在运行中！"), platform::mb::OkOnly | platform::mb::Information,
                              services_.application.Title, nullptr);
    return false;
}

void frmMain::closeEvent(QCloseEvent* event) {
    // A close from the window manager unloads the window like any other cause.
    event->accept();
    unload();
}

void frmMain::unload() {
    if (unloaded_) return;
    // Set before the steps run, so that a second call made while they are under way, or after
    // them, returns at once and nothing is released twice.
    unloaded_ = true;
    // Form_QueryUnload: the file-name table goes first, then the icon.
    guardedStep([&] { wallpapers.release(); });
    guardedStep([&] {
        if (services_.tray) services_.tray->remove();
    });
    Form_Unload();
    hide();
    if (services_.endProcess) services_.endProcess();
}

}  // namespace murvo::app
