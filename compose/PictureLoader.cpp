#include "PictureLoader.h"

#include <QFileInfo>
#include <QImageReader>

namespace murvo::compose {

std::optional<LoadedPicture> loadPicture(const QString& path, QSize fitInto) {
    if (!QFileInfo(path).isFile()) return std::nullopt;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(int((kMaxPicturePixels * 4) >> 20));

    QSize natural = reader.size();
    if (!natural.isValid()) return std::nullopt;
    if (qint64(natural.width()) * natural.height() > kMaxPicturePixels) return std::nullopt;
    // The header gives the stored size; a quarter turn swaps it.
    const QImageIOHandler::Transformations turn = reader.transformation();
    if (turn & QImageIOHandler::TransformationRotate90) natural.transpose();

    if (fitInto.isValid() && (natural.width() > fitInto.width() || natural.height() > fitInto.height())) {
        // The stretch ends at exactly the surface's size anyway; the scaled
        // size is given in stored orientation.
        QSize scaled = fitInto;
        if (turn & QImageIOHandler::TransformationRotate90) scaled.transpose();
        reader.setScaledSize(scaled);
    }
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    return LoadedPicture{std::move(image), natural};
}

}  // namespace murvo::compose
