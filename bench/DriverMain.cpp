// The benchmark entry point: the program's own main window on the real
// platform services, as app/main.cpp builds it, with its program folder given
// on the command line and commands read from standard input (see
// DriverCommands.h). The wallpaper service is the session's, so
// MURVO_WALLPAPER_BACKEND=x11 makes it the X root window.
//   murvo_bench_driver <program folder>

#include "app/DesktopServices.h"
#include "app/MainWindow.h"
#include "bench/DriverCommands.h"
#include "platform/SessionEnd.h"
#include "platform/StandardTexts.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    using namespace murvo;
    QApplication qt(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    platform::loadStandardTexts();
    if (argc != 2) {
        std::fprintf(stderr, "usage: murvo_bench_driver <program folder>\n");
        return 2;
    }

    const platform::Application application =
        platform::Application::forProgramFile(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/murvo"));
    QApplication::setApplicationName(application.title);
    app::DesktopServices desktop(application);
    bench::WallpaperCalls calls;

    app::Services services = desktop.services();
    // Counted, and the result kept, so that a change that did not reach the
    // desktop is reported instead of timed.
    services.setDesktopWallpaper = [&](const platform::WallpaperPictures& pictures) {
        calls.lastOk = desktop.wallpaper().set(pictures);
        ++calls.count;
    };
    app::MainWindow window(std::move(services));
    if (!window.guardSingleInstance()) return 1;
    platform::whenSessionEnds([&window] { window.unload(); });
    window.load();
    bench::DriverCommands commands(window, desktop.wallpaper().name(), calls);
    return qt.exec();
}
