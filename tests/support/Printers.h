#pragma once

// Readable gtest failure messages for Qt's values. gtest looks a PrintTo up
// by the value's namespace, so these stand in Qt's.

#include <QColor>
#include <QString>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QColor& colour, std::ostream* out) {
    *out << (colour.isValid() ? colour.name(QColor::HexArgb).toStdString() : std::string("invalid colour"));
}
QT_END_NAMESPACE
