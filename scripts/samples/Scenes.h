#pragma once

#include <QImage>
#include <QSize>

#include <vector>

namespace murvo::samples {

// One picture of the sample library: a name for the command line, the size
// it is painted at and the painter. Each painter returns an RGB32 picture of
// that size and uses only fixed seeds.
struct Scene {
    const char* id;
    QSize size;
    QImage (*paint)(QSize size);
};

const std::vector<Scene>& scenes();

QImage paintSunsetMountains(QSize size);
QImage paintMoonlitSea(QSize size);
QImage paintAuroraRidge(QSize size);
QImage paintDesertDunes(QSize size);
QImage paintMistyForest(QSize size);
QImage paintBokehGlow(QSize size);

}  // namespace murvo::samples
