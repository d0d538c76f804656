// Program entry: creates the main window and loads it; nothing else.

#include "app/frmMain.h"
#include "platform/InstanceGuard.h"
#include "platform/SessionEnd.h"
#include "platform/wallpaper/DesktopWallpaper.h"

#include <QApplication>

int main(int argc, char** argv) {
    using namespace murvo;
    QApplication qt(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    const platform::Application application = platform::Application::running();
    QApplication::setApplicationName(application.Title);
    platform::QtScreen screen;
    platform::IniSettingsStore store;
    platform::SystemClock clock;
    platform::SystemRandom random;
    platform::QtMessageBox messageBox(application.Title);
    platform::QtOpenFileDialog openFileDialog;
    platform::InstanceGuard instance(application.ExePath);
    platform::QtNotificationArea tray;
    platform::DesktopPrograms programs;
    const std::unique_ptr<platform::DesktopWallpaper> wallpaper = platform::desktopWallpaper();

    app::frmMain form({
        .application = application,
        .screen = screen,
        .store = store,
        .clock = clock,
        .random = random,
        .messageBox = messageBox,
        .previousInstance = [&instance] { return !instance.acquire(); },
        .endProcess = [] { QCoreApplication::quit(); },
        .setDesktopWallpaper = [&wallpaper](const QString& path) { wallpaper->set(path); },
        .openFileDialog = &openFileDialog,
        .tray = &tray,
        .programs = &programs,
    });
    if (!form.Form_Initialize()) return 0;
    platform::whenSessionEnds([&form] { form.unload(); });
    form.Form_Load();
    return qt.exec();
}
