/*
 * Works out where a button's caption and picture go. faceExtents turns the shape and its cuts into
 * the usable span; the layout then reserves room for the picture on one side, measures the caption
 * in what is left, places it, and places the picture last. That order matters, because a picture
 * beside the caption is positioned from the caption's x, while one above or below it sets the
 * caption's y again. Nothing is kept between calls.
 */
#include "button/CaptionLayout.h"

#include "button/AccessKey.h"
#include "button/ButtonValues.h"

#include <algorithm>

namespace murvo::button {

FaceExtents faceExtents(int shape, int W, int leftCut, int faceRight) {
    // A slanted side gives the face two thirds of its cut.
    FaceExtents e;
    // A left cut of 12 gives left = 12 - 4 = 8; a right cut running from 88 to 100 gives right =
    // 88 + 4 = 92.
    switch (shape) {
    case ShapeLeftSlant:
        e.left = leftCut - leftCut / 3;
        e.width = W - e.left;
        e.right = W;
        break;
    case ShapeRightSlant:
        e.right = faceRight + (W - faceRight) / 3;
        e.width = e.right;
        break;
    case ShapeParallelogram:
        e.left = leftCut - leftCut / 3;
        e.right = faceRight + (W - faceRight) / 3;
        e.width = e.right - e.left;
        break;
    default:
        e.width = faceRight;
        e.right = W;
        break;
    }
    return e;
}

namespace {

// Each edge is limited by itself, so a rectangle that sticks out is cut down, not moved: with H at
// 22, a picture from 3 to 19 becomes 6 to 16.
void clamp(Rect& r, int faceRight, int H) {
    r.left = std::max(r.left, 6);
    r.top = std::max(r.top, 6);
    r.right = std::min(r.right, faceRight);
    r.bottom = std::min(r.bottom, H - 6);
}

}  // namespace

Layout layoutCaptionAndPicture(const LayoutInput& in, const MeasureText& measure) {
    const FaceExtents face = faceExtents(in.buttonShape, in.width, in.leftCut, in.faceRight);
    const int p = in.picturePixels;
    const int align = in.pictureAlign;

    int leftRoom = 0, rightRoom = 0, topRoom = 0, bottomRoom = 0;
    if (in.hasPicture && p <= 32) {
        if (align == PictureLeftEdge || align == PictureLeftOfCaption) leftRoom = p;
        else if (align == PictureRightEdge || align == PictureRightOfCaption) rightRoom = p;
        else if (align == PictureTop) topRoom = p;
        else if (align == PictureBottom) bottomRoom = p;
    }

    const bool hasCaption = !in.caption.isEmpty();
    // The -3 of an empty caption cancels the 3 added for a picture below, so without a caption
    // PictureTop and PictureBottom give the same row.
    int textWidth = 0, textHeight = -3;
    if (hasCaption) {
        const int width = face.width - (leftRoom + rightRoom) - 12;
        const bool aboveOrBelow = align == PictureTop || align == PictureBottom;
        const int height = in.height - 12 - (aboveOrBelow ? topRoom + bottomRoom : 0);
        const QSize size = measure(captionText(in.caption), width, height);
        textWidth = size.width();
        textHeight = size.height();
        // The relief copies in drawContent spread over two extra pixels each way.
        if (in.captionStyle != CaptionFlat) {
            textWidth += 2;
            textHeight += 2;
        }
    }

    int x = 0;
    switch (in.captionAlign) {
    case AlignLeft:
        x = face.left + leftRoom + 6 + (leftRoom > 0 ? 6 : 0);
        break;
    case AlignRight:
        x = face.right - rightRoom - textWidth - 6 - (rightRoom > 0 ? 6 : 0);
        break;
    default:
        // Caption, gap and picture are centred as one group: face 100, text 40, picture 16 gives x
        // = 19 + 22 = 41, with the picture at 19.
        if (leftRoom > 0 && align == PictureLeftOfCaption)
            x = (face.width - (textWidth + leftRoom + 6)) / 2 + face.left + leftRoom + 6;
        else if (rightRoom > 0 && align == PictureRightOfCaption)
            x = (face.width - (textWidth + rightRoom + 6)) / 2 + face.left;
        else
            x = (face.width - leftRoom - rightRoom - textWidth) / 2 + face.left + leftRoom;
        break;
    }

    int y = (in.height - textHeight) / 2;
    Rect picture = in.previousPictureRect;
    if (in.hasPicture) {
        int pictureLeft = 0, pictureTop = (in.height - p) / 2;
        switch (align) {
        case PictureLeftEdge: pictureLeft = face.left + 6; break;
        case PictureLeftOfCaption: pictureLeft = hasCaption ? x - 6 - leftRoom : face.left + 6; break;
        case PictureRightEdge: pictureLeft = face.right - rightRoom - 6; break;
        case PictureRightOfCaption: pictureLeft = hasCaption ? x + textWidth + 6 : face.right - rightRoom - 6; break;
        case PictureTop:
            // Height 60, text 14 and picture 16 give a picture at 15 to 31 and a caption from 33.
            pictureTop = (in.height - (textHeight + topRoom)) / 2;
            y = pictureTop + topRoom + 2;
            break;
        case PictureBottom: {
            const int top = (in.height - (textHeight + bottomRoom)) / 2;
            pictureTop = top + textHeight + 3;
            y = top + 1;
            break;
        }
        default: break;
        }
        if (align == PictureTop || align == PictureBottom) pictureLeft = face.left + (face.width - p) / 2;
        picture = {pictureLeft, pictureTop, pictureLeft + p, pictureTop + p};
    }

    Layout out{{x, y, x + textWidth, y + textHeight}, picture};
    clamp(out.caption, face.right, in.height);
    clamp(out.picture, face.right, in.height);
    return out;
}

}  // namespace murvo::button
