// Program entry: creates the main window and loads it; nothing else.

#include "app/DesktopServices.h"
#include "app/frmMain.h"
#include "platform/SessionEnd.h"

#include <QApplication>

int main(int argc, char** argv) {
    using namespace murvo;
    QApplication qt(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    const platform::Application application = platform::Application::running();
    QApplication::setApplicationName(application.Title);
    app::DesktopServices desktop(application);

    app::frmMain form(desktop.services());
    if (!form.Form_Initialize()) return 0;
    platform::whenSessionEnds([&form] { form.unload(); });
    form.Form_Load();
    return qt.exec();
}
