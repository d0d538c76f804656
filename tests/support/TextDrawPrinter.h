#pragma once

// A recorded text draw in failure messages: the text, where, in which colour
// and font, and in which unit.

#include "compose/TextSurface.h"

#include <ostream>

namespace murvo::compose {

// gtest finds this by the draw's namespace.
inline void PrintTo(const RecordingTextSurface::Draw& d, std::ostream* os) {
    *os << "\"" << d.text.toStdString() << "\" at (" << d.topLeft.x() << ", " << d.topLeft.y() << ") in "
        << d.colour.name().toStdString() << ", " << d.font.name.toStdString() << " " << d.font.pointSize
        << (d.font.bold ? " bold" : "") << (d.unit == SurfaceUnit::Pixels ? ", pixels" : ", twips");
}

}  // namespace murvo::compose
