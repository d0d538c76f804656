// button-gallery OUT.png: writes every look of the button control to one
// labelled picture.
#include "button/gallery/ButtonGallery.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: button-gallery OUT.png\n");
        return 2;
    }
    // No window is ever shown: the gallery draws offscreen wherever it runs.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QImage gallery = murvo::button::renderGallery();
    if (!gallery.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "button-gallery: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
