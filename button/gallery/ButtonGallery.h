#pragma once

// Every look of XPButton on one labelled picture: each face style with
// each outline shape in the normal, hover, pressed, default, checked and
// disabled looks, and a row of the five picture sizes.

#include <QImage>
#include <QStringList>

namespace murvo::button {

// The names of the looks, in the order of the picture's columns.
QStringList galleryLooks();

// Renders the gallery; needs a QApplication.
QImage renderGallery();

}  // namespace murvo::button
