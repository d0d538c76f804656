// The reference for start-up and resident cost: the least a Qt program does to
// show a window of the main window's size (429 x 346 pixels at 96 dpi),
// frameless like it. With --text the window holds one line of Chinese in a
// label, so the fonts are set up before it maps, as in any window with text.

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(429, 346);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        auto* line = new QLabel(QStringLiteral("此程序已经在运行中！"), &window);
        line->move(20, 20);
        line->adjustSize();
    }
    window.show();
    return qt.exec();
}
