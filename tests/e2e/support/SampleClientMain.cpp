// A small Qt program for the harness's own tests, a stand-in for a program under
// test. "sample_client CAPTION TEXT" shows an information message box and exits
// 0 when it is answered; "sample_client --tray" shows a notification-area icon
// and exits 0 when the icon is clicked.
#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--tray") == 0) {
        QPixmap square(16, 16);
        square.fill(Qt::red);
        QSystemTrayIcon icon{QIcon(square)};
        QObject::connect(&icon, &QSystemTrayIcon::activated, [](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger) QCoreApplication::exit(0);
        });
        icon.show();
        return app.exec();
    }
    if (argc < 3) return 2;
    QMessageBox::information(nullptr, QString::fromUtf8(argv[1]), QString::fromUtf8(argv[2]));
    return 0;
}
