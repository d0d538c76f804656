#pragma once

// Every look of XPButton on one labelled picture: each face style with
// each outline shape in the normal, hover, pressed, default, checked and
// disabled looks, and a row of the five picture sizes.

#include <QImage>
#include <QStringList>

namespace murvo::button {

// The picture's grid: a label column and a header row, then a cell for each
// look of each style and shape (rows style by style, shape by shape), and
// below the grid, after a gap, a header and the row of picture sizes.
inline constexpr int kGalleryLabelWidth = 170, kGalleryHeaderHeight = 24;
inline constexpr int kGalleryCellWidth = 84, kGalleryCellHeight = 34;
inline constexpr int kGalleryPictureGap = 8;
inline constexpr int kGalleryPictureButtonWidth = 96, kGalleryPictureButtonHeight = 56;
inline constexpr int kGalleryPictureSpacing = 12;

// The names of the looks, in the order of the picture's columns.
QStringList galleryLooks();

// Renders the gallery; needs a QApplication.
QImage renderGallery();

}  // namespace murvo::button
