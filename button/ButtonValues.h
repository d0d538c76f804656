#pragma once

// The named values of XPButton's properties and state.

namespace murvo::button {

// ButtonStyle values.
enum : int {
    StyleClassic, StyleFramed3D, StyleRounded, StyleEtched, StyleFlat, StyleHotTrack, StyleLightBevel, StyleSoft
};
// Mode values.
enum : int { ModeCommand, ModeCheck, ModeOption };
// CaptionAlign values.
enum : int { AlignLeft, AlignRight, AlignCenter };
// CaptionStyle values.
enum : int { CaptionFlat, CaptionEmbossed, CaptionEngraved };
// ButtonShape values.
enum : int {
    ShapeRectangle, ShapeLeftSlant, ShapeRightSlant, ShapeParallelogram, ShapeOval, ShapeOvalFlatPressed,
    ShapeOvalOutlined
};
// PictureAlign values.
enum : int {
    PictureLeftEdge, PictureLeftOfCaption, PictureRightEdge, PictureRightOfCaption, PictureTop, PictureBottom
};
// PictureSize values; the picture is drawn PicturePixels = (value + 2) x 8.
enum : int { Size16, Size24, Size32, SizeFill, SizeFit };
// FontStyle bits.
enum : int { FontBold = 2, FontItalic = 4, FontUnderline = 8 };
// HoverColourLocks values: bit 1 keeps the hover back colour independent of
// BackColour, bit 2 the hover fore colour independent of ForeColour.
enum : int { HoverLockBoth, HoverLockFore, HoverLockBack, HoverLockNone };
// StateFlags bits.
enum : int { ShowAsDefault = 1, HeldDown = 2, MouseOver = 4 };

}  // namespace murvo::button
