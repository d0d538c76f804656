#pragma once

// The face painters of XPButton: one per face style, each a choice of
// colours for shared steps that draw into the offscreen surface in this
// order: the face fill (paintFace, with gradientFill), the three edge rings
// (drawEdges) with the style's extra pixels, the default-button mark
// (drawFocusMark), and the picture and caption (drawContent).
//
// Each redraw builds a FacePainter over the button's state at that moment
// (FaceState) and runs the painter of its style; nothing is kept between
// redraws. A colour is negative when its top bit is set (kNoColour, or a
// system colour code): a negative edge colour leaves that side undrawn, a
// negative caption colour lets drawContent choose.

#include "button/ButtonColours.h"
#include "button/CaptionLayout.h"
#include "button/OffscreenSurface.h"

#include <QSize>
#include <QString>

#include <array>
#include <functional>
#include <initializer_list>
#include <span>

namespace murvo::button {

namespace gdi = platform::gdi;

inline constexpr Color kNoColour = 0xFFFFFFFF;  // -1
inline bool isNegative(Color c) { return (c & 0x80000000u) != 0; }

// EdgeColours indexes: one per side of the inner ring (2 pixels in), the
// middle ring (1 pixel in) and the outer ring (the control's edge).
namespace edge {
inline constexpr int InnerLeft = 1, InnerTop = 2, InnerRight = 3, InnerBottom = 4;
inline constexpr int MiddleLeft = 5, MiddleTop = 6, MiddleRight = 7, MiddleBottom = 8;
inline constexpr int OuterLeft = 9, OuterTop = 10, OuterRight = 11, OuterBottom = 12;
}  // namespace edge

using EdgePoints = std::array<gdi::Point, 16>;
using EdgeColours = std::array<Color, 13>;  // index 1 to 12; 0 unused

// The sixteen ring points of a W x H button whose left cut is leftCut
// pixels wide and whose right cut begins at faceRight: 0 to 4 the inner
// ring (left side upward, top, right side downward, bottom leftward), 5 to
// 9 the middle ring, 10 to 14 the outer ring, 14 to 15 the outer bottom
// line once more.
EdgePoints edgePoints(int buttonShape, int W, int H, int leftCut, int faceRight);

// Fills table with a gradient from a (table[0], exactly a) to b.
void gradientColors(std::span<Color> table, Color a, Color b);

// Everything a painter reads, taken from the button at the start of a redraw.
struct FaceState {
    int W = 0, H = 0;
    int buttonStyle = 0, buttonShape = 0, mode = 0;
    bool value = false, enabled = true;
    int stateFlags = 0;  // ShowAsDefault 1, HeldDown 2, MouseOver 4
    bool hovering = false, pressed = false;
    bool showFocusRect = true, designMode = false;
    int gradientMode = 0;
    // As stored: any of them may be a system colour code.
    Color gradientColour = 0, foreColour = 0, hoverForeColour = 0, hoverBackColour = 0;
    Color containerBackColour = 0;  // RGB
    ButtonPalette palette;
    int leftCut = 0, faceRight = 0;
    gdi::Rgn ellipseClip;
    QString caption;
    int captionAlign = 2, captionStyle = 0;
    Rect captionRect, pictureRect;
    FaceExtents face;    // the extents the layout gives without relayout
    QSize screenPixels;  // the screen in whole pixels, for the gradient bands
};

class FacePainter {
public:
    // Draws the picture at a rectangle on a face of the given width and left.
    using DrawPicture = std::function<void(Rect rect, int faceWidth, int faceLeft)>;

    FacePainter(OffscreenSurface& surface, FaceState state, const gdi::SystemColors& system, DrawPicture drawPicture);

    // Runs the painter of the state's face style; none outside 0 to 7.
    void paint();

    // ---- the shared steps --------------------------------------------------
    // Fills the face in P (Hc while hovered, a gradient from P towards G
    // with a gradient mode) and sets lookState: 2 pressed, 1 default, else 0.
    // A negative Hc or G becomes P.
    void paintFace(Color P, Color G, Color Hc);
    // A gradient from a to b over the whole control in the gradient mode's
    // direction, in 2-pixel bands when the control is larger than a quarter
    // of the screen that way.
    void gradientFill(Color a, Color b);
    // Draws the rings in edgeColours; an outer pen style of 0 or more is the
    // outer ring's, below 0 it is solid like the others.
    void drawEdges(int outerPenStyle);
    // The default-button mark; nothing unless the button shows as default.
    void drawFocusMark(Color colour, bool solid, bool captionBound);
    // The picture and the caption on face a in caption colour p.
    void drawContent(Color a, Color p, bool shifted, bool singlePass);

    // HeldDown and MouseOver both set.
    bool pressedLook() const;
    // Value, or a press in progress on a check or option button.
    bool checkedLook() const;
    bool showsAsDefault() const;

    const FaceState& state() const { return s_; }
    EdgePoints edgePoints{};
    EdgeColours edgeColours{};
    int lookState = 0;

private:
    void paintClassic();
    void paintFramed3D();
    void paintRounded();
    void paintEtched();
    void paintFlat();
    void paintHotTrack();
    void paintLightBevel();
    void paintSoft();
    // The shape of classic, framed 3D, flat, hot track and light bevel:
    // face, the edges that edgesFor fills (rectangle and slanted shapes
    // only), the mark in its colour, the content. mark is the mark colour
    // when the style chose one, else negative.
    void paintCommon(const std::function<void(Color F)>& edgesFor, int outerPenStyle, Color mark);

    void setEdges(std::initializer_list<int> indexes, Color colour);
    void outlineEllipse(int left, int top, int right, int bottom, Color colour, int width, gdi::PenStyle style);
    void pixel(int x, int y, Color colour);
    void text(const QString& text, Rect rect, Color colour);
    Color sys(Color c) const { return translateColour(c, system_); }
    gdi::Dc dc() const { return surface_.dc(); }

    OffscreenSurface& surface_;
    FaceState s_;
    const gdi::SystemColors& system_;
    DrawPicture drawPicture_;
};

}  // namespace murvo::button
