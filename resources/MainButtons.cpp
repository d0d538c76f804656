#include "resources/MainButtons.h"

namespace murvo::resources {

QString mainButtonsDescription() { return QStringLiteral(":/murvo/frmMain/XPButtons.json"); }

}  // namespace murvo::resources
