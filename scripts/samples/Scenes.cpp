/*
 * Holds the single table of sample scenes, built on the first call and shared by reference
 * afterwards; callers that walk it see the order written here.
 */
#include "scripts/samples/Scenes.h"

namespace murvo::samples {

const std::vector<Scene>& scenes() {
    static const std::vector<Scene> all = {
        {"sunset-mountains", {1920, 1080}, paintSunsetMountains},
        {"moonlit-sea", {1920, 1080}, paintMoonlitSea},
        {"aurora-ridge", {1080, 1920}, paintAuroraRidge},
        {"desert-dunes", {1920, 1080}, paintDesertDunes},
        {"misty-forest", {1920, 1080}, paintMistyForest},
        {"bokeh-glow", {1200, 1600}, paintBokehGlow},
    };
    return all;
}

}  // namespace murvo::samples
