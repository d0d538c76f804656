#include "resources/art/Art.h"

#include <QtGlobal>

// The resource macro names a function in the global namespace, so it cannot
// be used inside ours.
static void initArtResource() { Q_INIT_RESOURCE(art); }

namespace murvo::resources {

void initArt() { initArtResource(); }

}  // namespace murvo::resources
