// Paints one picture of the sample wallpaper library and saves it in the
// format its name ends with:
//   murvo_sample_maker <scene> <file.bmp|file.jpg|file.gif>
//   murvo_sample_maker --list
#include "scripts/samples/GifWriter.h"
#include "scripts/samples/Quantiser.h"
#include "scripts/samples/Scenes.h"

#include <QCoreApplication>
#include <QImageWriter>
#include <QString>

#include <cstdio>
#include <cstring>

namespace {

using namespace murvo::samples;

// The program lists only these three endings, so they are the only ones made.
const char* formatFor(const QString& path) {
    if (path.endsWith(QLatin1String(".bmp"))) return "bmp";
    if (path.endsWith(QLatin1String(".jpg"))) return "jpeg";
    if (path.endsWith(QLatin1String(".gif"))) return "gif";
    return nullptr;
}

bool save(const QImage& picture, const QString& path, const char* format) {
    if (std::strcmp(format, "gif") == 0) {
        if (writeGif(quantise(picture), path)) return true;
        std::fprintf(stderr, "murvo_sample_maker: %s: cannot write the GIF file\n", qPrintable(path));
        return false;
    }
    QImageWriter writer(path, format);
    if (std::strcmp(format, "jpeg") == 0) {
        writer.setQuality(88);
        writer.setOptimizedWrite(true);
    }
    // RGB32 is what Qt's BMP writer stores as 24 bits per pixel.
    if (writer.write(picture.convertToFormat(QImage::Format_RGB32))) return true;
    std::fprintf(stderr, "murvo_sample_maker: %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const Scene& scene : scenes())
            std::printf("%s %dx%d\n", scene.id, scene.size.width(), scene.size.height());
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: murvo_sample_maker <scene> <file.bmp|file.jpg|file.gif>\n"
                             "       murvo_sample_maker --list\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[2]);
    const char* format = formatFor(path);
    if (!format) {
        std::fprintf(stderr, "murvo_sample_maker: %s: the name must end in .bmp, .jpg or .gif\n", argv[2]);
        return 2;
    }
    for (const Scene& scene : scenes())
        if (std::strcmp(scene.id, argv[1]) == 0) return save(scene.paint(scene.size), path, format) ? 0 : 1;
    std::fprintf(stderr, "murvo_sample_maker: no scene named %s (see --list)\n", argv[1]);
    return 2;
}
