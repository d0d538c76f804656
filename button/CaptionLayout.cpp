#include "button/CaptionLayout.h"

#include "button/AccessKey.h"

#include <algorithm>

namespace murvo::button {

FaceExtents faceExtents(int shape, int W, int L, int F) {
    FaceExtents e;
    switch (shape) {
    case 1:
        e.left = L - L / 3;
        e.width = W - e.left;
        e.right = W;
        break;
    case 2:
        e.right = F + (W - F) / 3;
        e.width = e.right;
        break;
    case 3:
        e.left = L - L / 3;
        e.right = F + (W - F) / 3;
        e.width = e.right - e.left;
        break;
    default:
        e.width = F;
        e.right = W;
        break;
    }
    return e;
}

namespace {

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
        if (align == 0 || align == 1) leftRoom = p;
        else if (align == 2 || align == 3) rightRoom = p;
        else if (align == 4) topRoom = p;
        else if (align == 5) bottomRoom = p;
    }

    const bool hasCaption = !in.caption.isEmpty();
    int tw = 0, th = -3;
    if (hasCaption) {
        const int width = face.width - (leftRoom + rightRoom) - 12;
        const int height = in.height - 12 - ((align == 4 || align == 5) ? topRoom + bottomRoom : 0);
        const QSize size = measure(captionText(in.caption), width, height);
        tw = size.width();
        th = size.height();
        if (in.captionStyle != 0) {
            tw += 2;
            th += 2;
        }
    }

    int x = 0;
    switch (in.captionAlign) {
    case 0:
        x = face.left + leftRoom + 6 + (leftRoom > 0 ? 6 : 0);
        break;
    case 1:
        x = face.right - rightRoom - tw - 6 - (rightRoom > 0 ? 6 : 0);
        break;
    default:
        if (leftRoom > 0 && align == 1)
            x = (face.width - (tw + leftRoom + 6)) / 2 + face.left + leftRoom + 6;
        else if (rightRoom > 0 && align == 3)
            x = (face.width - (tw + rightRoom + 6)) / 2 + face.left;
        else
            x = (face.width - leftRoom - rightRoom - tw) / 2 + face.left + leftRoom;
        break;
    }

    int y = (in.height - th) / 2;
    Rect picture = in.previousPictureRect;
    if (in.hasPicture) {
        int pl = 0, pt = (in.height - p) / 2;
        switch (align) {
        case 0: pl = face.left + 6; break;
        case 1: pl = hasCaption ? x - 6 - leftRoom : face.left + 6; break;
        case 2: pl = face.right - rightRoom - 6; break;
        case 3: pl = hasCaption ? x + tw + 6 : face.right - rightRoom - 6; break;
        case 4:
            pt = (in.height - (th + topRoom)) / 2;
            y = pt + topRoom + 2;
            break;
        case 5: {
            const int t = (in.height - (th + bottomRoom)) / 2;
            pt = t + th + 3;
            y = t + 1;
            break;
        }
        default: break;
        }
        if (align == 4 || align == 5) pl = face.left + (face.width - p) / 2;
        picture = {pl, pt, pl + p, pt + p};
    }

    Layout out{{x, y, x + tw, y + th}, picture};
    clamp(out.caption, face.right, in.height);
    clamp(out.picture, face.right, in.height);
    return out;
}

}  // namespace murvo::button
