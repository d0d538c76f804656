// The benchmark entry point: the program's own main window on the real
// platform services, as app/main.cpp builds it, with its program folder given
// on the command line and commands read from standard input (see
// DriverCommands.h). The wallpaper service is the session's, so
// MURVO_WALLPAPER_BACKEND=x11 makes it the X root window.
//   murvo_bench_driver <program folder>

#include "app/frmMain.h"
#include "bench/DriverCommands.h"
#include "platform/InstanceGuard.h"
#include "platform/SessionEnd.h"
#include "platform/wallpaper/DesktopWallpaper.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    using namespace murvo;
    QApplication qt(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc != 2) {
        std::fprintf(stderr, "usage: murvo_bench_driver <program folder>\n");
        return 2;
    }

    const platform::Application application =
        platform::Application::forProgramFile(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/murvo"));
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
    bench::WallpaperCalls calls;

    app::frmMain form({
        .application = application,
        .screen = screen,
        .store = store,
        .clock = clock,
        .random = random,
        .messageBox = messageBox,
        .previousInstance = [&instance] { return !instance.acquire(); },
        .endProcess = [] { QCoreApplication::quit(); },
        // Counted, and the result kept, so that a change that did not reach
        // the desktop is reported instead of timed.
        .setDesktopWallpaper =
            [&](const QString& path) {
                calls.lastOk = wallpaper->set(path);
                ++calls.count;
            },
        .openFileDialog = &openFileDialog,
        .tray = &tray,
        .programs = &programs,
    });
    if (!form.Form_Initialize()) return 1;
    platform::whenSessionEnds([&form] { form.unload(); });
    form.Form_Load();
    bench::DriverCommands commands(form, wallpaper->name(), calls);
    return qt.exec();
}
