#pragma once

// Where the caption and the picture sit on the button's face.

#include "platform/gdi/Gdi.h"

#include <QSize>
#include <QString>

#include <functional>

namespace murvo::button {

using platform::gdi::Rect;

// The part of the button's width that the caption and picture may use.
struct FaceExtents {
    int left = 0;
    int width = 0;
    int right = 0;
};

// Face extents of a shape on a button W pixels wide whose left slanted cut
// is leftCut pixels and whose right cut begins at faceRight.
FaceExtents faceExtents(int buttonShape, int W, int leftCut, int faceRight);

struct LayoutInput {
    int width = 0, height = 0;
    int buttonShape = 0, leftCut = 0, faceRight = 0;
    QString caption;  // as the property holds it ("||" for a line break)
    int captionAlign = 2, captionStyle = 0;
    int pictureAlign = 0, picturePixels = 16;
    bool hasPicture = false;  // PictureWidth + PictureHeight above 0
    Rect previousPictureRect;  // kept when there is no picture
};

struct Layout {
    Rect caption;
    Rect picture;
};

// Measures text (lines separated by CR LF) word-wrapped to width and height,
// giving the text's width and height.
using MeasureText = std::function<QSize(const QString& text, int width, int height)>;

// The caption and picture rectangles.
Layout layoutCaptionAndPicture(const LayoutInput& in, const MeasureText& measure);

}  // namespace murvo::button
