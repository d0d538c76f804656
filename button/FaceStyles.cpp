// The eight face styles: each picks the colours of the face, of every side
// of the edge rings and of the mark, and adds its own pixels.
#include "button/ButtonValues.h"
#include "button/FacePainter.h"

namespace murvo::button {

namespace {

constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kGrey = 0x808080;
constexpr Colour kBlack = 0;
constexpr Colour kClassicHighlight = 0xE9E9E9;  // (233, 233, 233)
constexpr Colour kEtchedMark = 0xCC9999;        // (153, 153, 204)
constexpr Colour kRoundedFrame = 0x733C00;      // (0, 60, 115)
constexpr Colour kRoundedDefaultRing = 0xEF826B;
constexpr Colour kRoundedHoverRing = 0x0096E7;

}  // namespace

void FacePainter::paintRounded() {
    const bool command = s_.mode == ModeCommand;
    const ButtonPalette& palette = s_.palette;
    Colour base, face;
    if (!command) {
        base = face = s_.value ? palette.light : palette.face;
    } else {
        base = palette.face;
        if (pressedLook() && s_.gradientMode == 0) face = palette.dark;
        else face = s_.enabled ? base : shifted(base, -24, true);
    }
    const Colour caption = s_.enabled ? 0 : shifted(face, -104, true);
    const Colour gradientEnd = s_.gradientMode != 0 ? shifted(rgbOf(s_.gradientColour), 48, true) : face;
    paintFace(face, gradientEnd, palette.hoverFace);

    if (s_.buttonShape >= ShapeOval) {
        // A blue ring on the default button, orange while hovered (the mark
        // draws only on the default button).
        if (showsAsDefault() && !s_.hovering) drawFocusMark(kRoundedDefaultRing, false, false);
        else if (s_.hovering) drawFocusMark(kRoundedHoverRing, false, false);
    } else {
        Colour frame;
        if (s_.enabled) {
            if ((s_.pressed && !command) || s_.value) lookState = showsAsDefault() ? 1 : 2;
            if ((s_.stateFlags & MouseOver) && !(s_.stateFlags & HeldDown)) lookState = 3;
            else if (lookState == 1 && !s_.showFocusRect) lookState = 0;
            const auto shade = [base](int delta) { return shifted(base, delta, true); };
            switch (lookState) {
            case 0:  // Normal: the face's own shades, light at the top.
                edges.inner = {shade(-10), shade(10), shade(-24), shade(-32)};
                edges.middle = {shade(-5), shade(16), shade(-36), shade(-48)};
                break;
            case 1:  // Default: blue.
                edges.inner = {0xF0D1B5, 0xF7D7BD, 0xF0D1B5, 0xE7AE8C};
                edges.middle = {0xE7AE8C, 0xFFDFBF, 0xE7AE8C, kRoundedDefaultRing};
                break;
            case 2:  // Pressed or checked: dark at the top, light at the bottom.
                edges.inner = {shade(-22), shade(-24), base, shade(10)};
                edges.middle = {shade(-32), shade(-32), shade(5), shade(16)};
                break;
            default:  // Hovered: orange.
                edges.inner = {0x6BCBFF, 0x8CDBFF, 0x6BCBFF, 0x31B2FF};
                edges.middle = {0x31B2FF, 0xA6E9FF, 0x31B2FF, kRoundedHoverRing};
                break;
            }
            frame = kRoundedFrame;
        } else {
            edges.inner.all(kNoColour);
            edges.middle.all(kNoColour);
            frame = shifted(base, -84, true);
        }
        // Outer frame
        edges.outer.all(frame);
        drawEdges(-1);
        // With the region's corner trims these round the frame.
        if (s_.leftCut == 0) {
            pixel(1, 1, frame);
            pixel(1, s_.height - 2, frame);
        }
        if (s_.width == s_.faceRight) {
            pixel(s_.width - 2, 1, frame);
            pixel(s_.width - 2, s_.height - 2, frame);
        }
    }
    drawContent(face, caption, s_.value, true);
}

void FacePainter::paintCommon(const std::function<void(Colour face)>& edgesFor) {
    const bool command = s_.mode == ModeCommand;
    const Colour face = !command && s_.value ? s_.palette.light : s_.palette.face;
    paintFace(face, rgbOf(s_.gradientColour), s_.palette.hoverFace);
    if (s_.buttonShape <= ShapeParallelogram) {
        edgesFor(face);
        drawEdges(-1);
    }
    const bool slanted = s_.buttonShape >= ShapeLeftSlant && s_.buttonShape <= ShapeParallelogram;
    const Colour mark = checkedLook() ? kBlack : slanted ? shifted(face, -48) : kBlack;
    drawFocusMark(mark, s_.value, false);
    const Colour caption = s_.enabled || command ? kNoColour : kGrey;
    drawContent(face, caption, s_.value, !command);
}

void FacePainter::paintClassic() {
    paintCommon([this](Colour face) {
        const bool sunken = checkedLook();
        Colour highlight = pressedLook() ? face : kClassicHighlight;
        if (sunken) {
            lookState = 3;
            highlight = kClassicHighlight;
        }
        edges.inner.all(kNoColour);
        edges.middle.all(kNoColour);
        switch (lookState) {
        case 0:  // Raised: highlight top and left, grey shadow right and bottom.
            edges.middle.bevel(highlight, kGrey);
            break;
        case 1:  // Default: the bevel one ring further in, inside a black frame.
            edges.inner.bevel(highlight, kGrey);
            edges.middle.bevel(kWhite, kBlack);
            break;
        case 2:  // Pressed: only the shadow right and bottom.
            edges.middle.right = edges.middle.bottom = kGrey;
            break;
        default:  // Checked: the highlight inside right and bottom.
            edges.middle.right = edges.middle.bottom = highlight;
            break;
        }
        // Outer frame: sunken when checked, else raised (black all round on the default).
        if (sunken) edges.outer.bevel(kBlack, kWhite);
        else edges.outer.bevel(showsAsDefault() ? kBlack : kWhite, kBlack);
    });
}

void FacePainter::paintFramed3D() {
    paintCommon([this](Colour) {
        if (checkedLook()) lookState = 2;
        else if (lookState != 2) lookState = 1;
        const bool sunken = lookState == 2;
        // Inner and middle bevels: raised, or sunken when pressed or checked.
        edges.inner.bevel(sunken ? kGrey : kWhite, sunken ? kWhite : kGrey);
        edges.middle = edges.inner;
        // Outer frame
        edges.outer.all(kBlack);
    });
}

void FacePainter::paintFlat() {
    paintCommon([this](Colour) {
        edges.inner.all(kNoColour);
        edges.middle.all(kNoColour);
        if (checkedLook()) lookState = 2;
        else if (lookState != 2) lookState = 1;
        // Outer line: raised, or sunken when pressed or checked.
        const bool raised = lookState == 1;
        edges.outer.bevel(raised ? kWhite : kGrey, raised ? kGrey : kWhite);
    });
}

void FacePainter::paintLightBevel() {
    const Colour light = shifted(0xDFDFDF, 8);
    paintCommon([this, light](Colour) {
        edges.inner.all(kNoColour);
        if (checkedLook()) lookState = 1;
        else lookState = pressedLook() ? 1 : 0;
        // Middle and outer lines: light top and left at rest, reversed when pressed or checked.
        const bool raised = lookState == 0;
        edges.middle.bevel(raised ? light : kGrey, raised ? kGrey : light);
        edges.outer = edges.middle;
    });
}

void FacePainter::paintHotTrack() {
    const bool command = s_.mode == ModeCommand;
    const Colour mark =
        !(!command && s_.value) && s_.buttonShape >= ShapeLeftSlant ? shifted(s_.containerBackColour, -32) : kBlack;
    const Colour face = !command && s_.value ? s_.palette.light : s_.palette.face;
    paintFace(face, rgbOf(s_.gradientColour), s_.palette.hoverFace);
    if (s_.buttonShape <= ShapeParallelogram) {
        edges.inner.all(kNoColour);
        edges.middle.all(kNoColour);
        if ((s_.stateFlags & MouseOver) || s_.value) {
            if (checkedLook()) lookState = 2;
            else if (lookState != 2) lookState = 1;
            // Outer line: raised while hovered, sunken when pressed or checked.
            const bool raised = lookState == 1;
            edges.outer.bevel(raised ? kWhite : kGrey, raised ? kGrey : kWhite);
        } else {
            // At run time no outline at all until the pointer comes; a
            // designer sees a dotted one.
            Colour outline = kNoColour;
            if (s_.designMode) {
                outline = shifted(s_.containerBackColour, -64);
                if (outline == kBlack) outline = kWhite;
            }
            edges.outer.all(outline);
        }
        drawEdges(s_.designMode ? int(gdi::PenStyle::Dot) : int(gdi::PenStyle::Solid));
    } else if (s_.designMode && face == s_.containerBackColour) {
        gdi::selectClipRgn(dc(), {});
        outlineEllipse(0, 0, s_.width, s_.height, kWhite, 1, gdi::PenStyle::Dot);
        gdi::selectClipRgn(dc(), s_.ellipseClip);
    }
    drawFocusMark(mark, s_.value, false);
    const Colour caption = s_.enabled || command ? kNoColour : kGrey;
    drawContent(face, caption, s_.value, !command);
}

void FacePainter::paintEtched() {
    const bool command = s_.mode == ModeCommand;
    Colour face = s_.palette.face;
    if (!command && s_.value) face = s_.palette.light;
    if (command && pressedLook()) face = s_.palette.dark;
    paintFace(face, rgbOf(s_.gradientColour), s_.palette.hoverFace);
    Colour caption = kGrey;
    if (s_.buttonShape <= ShapeParallelogram) {
        const Colour groove = shifted(kGrey, -26);
        if (s_.enabled || !command) {
            edges.inner.all(kNoColour);
            if (!command) lookState = s_.value || s_.pressed ? 2 : 3;
            if (lookState < 2) lookState = 1;
            // The groove: a dark line outside and inside, white between and
            // below (the inner white left out while pressed or checked).
            edges.middle.bevel(lookState == 2 ? face : kWhite, groove);
            edges.outer.bevel(groove, kWhite);
            if (!s_.enabled) caption = shifted(kGrey, -16);
        } else {
            // Disabled command button: a flat groove on the face.
            edges.inner.all(face);
            edges.middle.all(face);
            edges.outer.all(groove);
        }
        drawEdges(-1);
    }
    drawFocusMark(kEtchedMark, true, true);
    // Never shifted: this style keeps its caption in place when pressed.
    drawContent(face, caption, false, true);
}

void FacePainter::paintSoft() {
    const bool command = s_.mode == ModeCommand;
    const ButtonPalette& palette = s_.palette;
    Colour face = palette.face;
    Colour mark = kBlack;
    if (command && pressedLook()) {
        face = palette.dark;
        if (s_.buttonShape >= ShapeLeftSlant) mark = shifted(face, -64);
    } else if (s_.value) {
        face = palette.light;
        mark = shifted(kGrey, -32);
    }
    const Colour gradientEnd = s_.gradientMode != 0 ? shifted(rgbOf(s_.gradientColour), 31) : face;
    paintFace(face, gradientEnd, palette.hoverFace);

    Colour innerShadow = face;
    if (s_.buttonShape <= ShapeParallelogram) {
        if (checkedLook()) lookState = s_.value ? 2 : 0;
        Colour highlight = shifted(face, 31, true), shadow = shifted(face, -64, true), innerHighlight = kWhite;
        if (lookState == 2) {
            // Checked: the bevel in shades of grey (of the face with a gradient).
            const Colour base = s_.gradientMode != 0 ? palette.face : kGrey;
            innerShadow = base;
            innerHighlight = shifted(base, -32);
            highlight = shifted(base, -64);
            shadow = shifted(base, -16);
        }
        // Inner bevel
        edges.inner.bevel(innerHighlight, innerShadow);
        // Middle bevel
        edges.middle.bevel(highlight, shadow);
        // Outer frame
        edges.outer.all(kBlack);
        drawEdges(-1);
        // The rounded corners: a pixel of each ring turned in, and the frame's
        // corner pixel, on each unslanted side.
        const int W = s_.width, H = s_.height;
        if (s_.leftCut == 0) {
            // Left corners
            pixel(3, 3, innerHighlight);
            pixel(1, H - 3, innerShadow);
            pixel(2, 2, highlight);
            pixel(1, H - 2, kBlack);
            pixel(1, 1, kBlack);
        }
        if (W == s_.faceRight) {
            // Right corners
            pixel(W - 4, H - 4, innerShadow);
            pixel(W - 3, 1, innerShadow);
            pixel(W - 3, H - 3, shadow);
            pixel(W - 2, H - 2, kBlack);
            pixel(W - 2, 1, kBlack);
        }
    }
    drawFocusMark(mark, s_.value, true);

    Colour caption;
    if ((pressedLook() && command) || (s_.value && !command)) {
        caption = !s_.enabled && s_.value && !command ? shifted(innerShadow, -32, true) : palette.face;
    } else if (s_.enabled) {
        caption = rgbOf(s_.foreColour);
    } else {
        caption = command ? kNoColour : kGrey;
    }
    // A checked button keeps its caption colour while hovered.
    const Colour hoverFore = s_.hoverForeColour;
    if (s_.hoverForeColour == s_.foreColour && s_.value) s_.hoverForeColour = caption;
    drawContent(innerShadow, caption, s_.value, !command);
    s_.hoverForeColour = hoverFore;
}

}  // namespace murvo::button
