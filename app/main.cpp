// Program entry: creates the main window and loads it; nothing else.

#include "app/DesktopServices.h"
#include "app/MainWindow.h"
#include "app/RestoreWallpaper.h"
#include "platform/SessionEnd.h"
#include "platform/StandardTexts.h"

#include <QApplication>

#include <cstring>

int main(int argc, char** argv) {
    using namespace murvo;
    if (argc > 1 && std::strcmp(argv[1], "--restore-wallpaper") == 0)
        return app::restoreWallpaperAtLogin(platform::Application::running());
    QApplication qt(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    platform::loadStandardTexts();

    const platform::Application application = platform::Application::running();
    QApplication::setApplicationName(application.title);
    app::DesktopServices desktop(application);

    app::MainWindow window(desktop.services());
    if (!window.guardSingleInstance()) return 0;
    platform::whenSessionEnds([&window] { window.unload(); });
    window.load();
    return qt.exec();
}
