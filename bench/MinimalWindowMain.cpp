// The reference for start-up and resident cost: the least a Qt program does to
// show a window of the main window's size (429 x 346 pixels at 96 dpi),
// frameless like it.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(429, 346);
    window.show();
    return qt.exec();
}
