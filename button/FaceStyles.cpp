// The eight face styles: each picks the colours of the face, of every side
// of the edge rings and of the mark, and adds its own pixels.
#include "button/ButtonValues.h"
#include "button/FacePainter.h"

namespace murvo::button {

using namespace edge;

namespace {

constexpr Color kWhite = 0xFFFFFF;
constexpr Color kGrey = 0x808080;
constexpr Color kBlack = 0;
constexpr Color kLightGreyI = 0xE9E9E9;    // classic inner highlight (233, 233, 233)
constexpr Color kEtchFocus = 0xCC9999;     // etched default frame (153, 153, 204)
constexpr Color kRoundedFrame = 0x733C00;  // (0, 60, 115)
constexpr Color kRoundedDefaultRing = 0xEF826B;
constexpr Color kRoundedHoverRing = 0x0096E7;

}  // namespace

void FacePainter::paintRounded() {
    const bool command = s_.mode == ModeCommand;
    const ButtonPalette& pal = s_.palette;
    Color B, P;
    if (!command) {
        B = P = s_.value ? pal.light : pal.face;
    } else {
        B = pal.face;
        if (pressedLook() && s_.gradientMode == 0) P = pal.dark;
        else P = s_.enabled ? B : shifted(B, -24, true);
    }
    const Color C = s_.enabled ? 0 : shifted(P, -104, true);
    const Color G = s_.gradientMode != 0 ? shifted(sys(s_.gradientColour), 48, true) : P;
    paintFace(P, G, pal.hoverFace);

    if (s_.buttonShape >= ShapeOval) {
        // A blue ring on the default button, orange while hovered (the mark
        // draws only on the default button).
        if (showsAsDefault() && !s_.hovering) drawFocusMark(kRoundedDefaultRing, false, false);
        else if (s_.hovering) drawFocusMark(kRoundedHoverRing, false, false);
    } else {
        Color K;
        if (s_.enabled) {
            if ((s_.pressed && !command) || s_.value) lookState = showsAsDefault() ? 1 : 2;
            if ((s_.stateFlags & MouseOver) && !(s_.stateFlags & HeldDown)) lookState = 3;
            else if (lookState == 1 && !s_.showFocusRect) lookState = 0;
            auto S = [B](int d) { return shifted(B, d, true); };
            // Inner left, top, right, bottom, then the middle ring, per look:
            // normal, default, pressed or checked, hover.
            const Color rings[4][8] = {
                {S(-10), S(10), S(-24), S(-32), S(-5), S(16), S(-36), S(-48)},
                {0xF0D1B5, 0xF7D7BD, 0xF0D1B5, 0xE7AE8C, 0xE7AE8C, 0xFFDFBF, 0xE7AE8C, kRoundedDefaultRing},
                {S(-22), S(-24), B, S(10), S(-32), S(-32), S(5), S(16)},
                {0x6BCBFF, 0x8CDBFF, 0x6BCBFF, 0x31B2FF, 0x31B2FF, 0xA6E9FF, 0x31B2FF, kRoundedHoverRing},
            };
            for (int i = 0; i < 8; ++i) edgeColours[std::size_t(InnerLeft + i)] = rings[lookState][i];
            K = kRoundedFrame;
        } else {
            setEdges({InnerLeft, InnerTop, InnerRight, InnerBottom, MiddleLeft, MiddleTop, MiddleRight, MiddleBottom},
                     kNoColour);
            K = shifted(B, -84, true);
        }
        setEdges({OuterLeft, OuterTop, OuterRight, OuterBottom}, K);
        drawEdges(-1);
        // With the region's corner trims these round the frame.
        if (s_.leftCut == 0) {
            pixel(1, 1, K);
            pixel(1, s_.H - 2, K);
        }
        if (s_.W == s_.faceRight) {
            pixel(s_.W - 2, 1, K);
            pixel(s_.W - 2, s_.H - 2, K);
        }
    }
    drawContent(P, C, s_.value, true);
}

void FacePainter::paintCommon(const std::function<void(Color F)>& edgesFor, int outerPenStyle, Color mark) {
    const bool command = s_.mode == ModeCommand;
    const Color F = !command && s_.value ? s_.palette.light : s_.palette.face;
    paintFace(F, sys(s_.gradientColour), s_.palette.hoverFace);
    if (s_.buttonShape <= ShapeParallelogram) {
        edgesFor(F);
        drawEdges(outerPenStyle);
    }
    if (isNegative(mark)) {
        const bool slanted = s_.buttonShape >= ShapeLeftSlant && s_.buttonShape <= ShapeParallelogram;
        mark = checkedLook() ? kBlack : slanted ? shifted(F, -48) : kBlack;
    }
    drawFocusMark(mark, s_.value, false);
    const Color C = s_.enabled || command ? kNoColour : kGrey;
    drawContent(F, C, s_.value, !command);
}

void FacePainter::paintClassic() {
    paintCommon(
        [this](Color F) {
            const bool K = checkedLook();
            Color I = pressedLook() ? F : kLightGreyI;
            if (K) {
                lookState = 3;
                I = kLightGreyI;
            }
            setEdges({InnerLeft, InnerTop, InnerRight, InnerBottom, MiddleLeft, MiddleTop, MiddleRight, MiddleBottom},
                     kNoColour);
            switch (lookState) {
            case 0:
                setEdges({MiddleLeft, MiddleTop}, I);
                setEdges({MiddleRight, MiddleBottom}, kGrey);
                break;
            case 1:  // the bevel one ring further in, inside a black frame
                setEdges({InnerLeft, InnerTop}, I);
                setEdges({InnerRight, InnerBottom}, kGrey);
                setEdges({MiddleLeft, MiddleTop}, kWhite);
                setEdges({MiddleRight, MiddleBottom}, kBlack);
                break;
            case 2: setEdges({MiddleRight, MiddleBottom}, kGrey); break;
            default: setEdges({MiddleRight, MiddleBottom}, I); break;
            }
            if (K) {  // sunken
                setEdges({OuterLeft, OuterTop}, kBlack);
                setEdges({OuterRight, OuterBottom}, kWhite);
            } else {
                setEdges({OuterLeft, OuterTop}, showsAsDefault() ? kBlack : kWhite);
                setEdges({OuterRight, OuterBottom}, kBlack);
            }
        },
        -1, kNoColour);
}

void FacePainter::paintFramed3D() {
    paintCommon(
        [this](Color) {
            if (checkedLook()) lookState = 2;
            else if (lookState != 2) lookState = 1;
            const bool sunken = lookState == 2;
            setEdges({InnerLeft, InnerTop, MiddleLeft, MiddleTop}, sunken ? kGrey : kWhite);
            setEdges({InnerRight, InnerBottom, MiddleRight, MiddleBottom}, sunken ? kWhite : kGrey);
            setEdges({OuterLeft, OuterTop, OuterRight, OuterBottom}, kBlack);
        },
        -1, kNoColour);
}

void FacePainter::paintFlat() {
    paintCommon(
        [this](Color) {
            setEdges({InnerLeft, InnerTop, InnerRight, InnerBottom, MiddleLeft, MiddleTop, MiddleRight, MiddleBottom},
                     kNoColour);
            if (checkedLook()) lookState = 2;
            else if (lookState != 2) lookState = 1;
            setEdges({OuterLeft, OuterTop}, lookState == 1 ? kWhite : kGrey);
            setEdges({OuterRight, OuterBottom}, lookState == 1 ? kGrey : kWhite);
        },
        -1, kNoColour);
}

void FacePainter::paintLightBevel() {
    const Color Q = shifted(0xDFDFDF, 8);
    paintCommon(
        [this, Q](Color) {
            setEdges({InnerLeft, InnerTop, InnerRight, InnerBottom}, kNoColour);
            if (checkedLook()) lookState = 1;
            else lookState = pressedLook() ? 1 : 0;
            setEdges({MiddleLeft, MiddleTop, OuterLeft, OuterTop}, lookState == 0 ? Q : kGrey);
            setEdges({MiddleRight, MiddleBottom, OuterRight, OuterBottom}, lookState == 0 ? kGrey : Q);
        },
        -1, kNoColour);
}

void FacePainter::paintHotTrack() {
    const bool command = s_.mode == ModeCommand;
    const Color mark =
        !(!command && s_.value) && s_.buttonShape >= ShapeLeftSlant ? shifted(s_.containerBackColour, -32) : kBlack;
    const Color F = !command && s_.value ? s_.palette.light : s_.palette.face;
    paintFace(F, sys(s_.gradientColour), s_.palette.hoverFace);
    if (s_.buttonShape <= ShapeParallelogram) {
        setEdges({InnerLeft, InnerTop, InnerRight, InnerBottom, MiddleLeft, MiddleTop, MiddleRight, MiddleBottom},
                 kNoColour);
        if ((s_.stateFlags & MouseOver) || s_.value) {
            if (checkedLook()) lookState = 2;
            else if (lookState != 2) lookState = 1;
            setEdges({OuterLeft, OuterTop}, lookState == 1 ? kWhite : kGrey);
            setEdges({OuterRight, OuterBottom}, lookState == 1 ? kGrey : kWhite);
        } else {
            // At run time no outline at all until the pointer comes; a
            // designer sees a dotted one.
            Color outline = kNoColour;
            if (s_.designMode) {
                outline = shifted(s_.containerBackColour, -64);
                if (outline == kBlack) outline = kWhite;
            }
            setEdges({OuterLeft, OuterTop, OuterRight, OuterBottom}, outline);
        }
        drawEdges(s_.designMode ? int(gdi::PenStyle::Dot) : int(gdi::PenStyle::Solid));
    } else if (s_.designMode && F == s_.containerBackColour) {
        gdi::selectClipRgn(dc(), {});
        outlineEllipse(0, 0, s_.W, s_.H, kWhite, 1, gdi::PenStyle::Dot);
        gdi::selectClipRgn(dc(), s_.ellipseClip);
    }
    drawFocusMark(mark, s_.value, false);
    const Color C = s_.enabled || command ? kNoColour : kGrey;
    drawContent(F, C, s_.value, !command);
}

void FacePainter::paintEtched() {
    const bool command = s_.mode == ModeCommand;
    Color F = s_.palette.face;
    if (!command && s_.value) F = s_.palette.light;
    if (command && pressedLook()) F = s_.palette.dark;
    paintFace(F, sys(s_.gradientColour), s_.palette.hoverFace);
    Color C = kGrey;
    if (s_.buttonShape <= ShapeParallelogram) {
        const Color E = shifted(kGrey, -26);
        if (s_.enabled || !command) {
            setEdges({InnerLeft, InnerTop, InnerRight, InnerBottom}, kNoColour);
            if (!command) lookState = s_.value || s_.pressed ? 2 : 3;
            if (lookState < 2) lookState = 1;
            setEdges({MiddleLeft, MiddleTop}, lookState == 2 ? F : kWhite);
            setEdges({MiddleRight, MiddleBottom, OuterLeft, OuterTop}, E);
            setEdges({OuterRight, OuterBottom}, kWhite);
            if (!s_.enabled) C = shifted(kGrey, -16);
        } else {
            setEdges({InnerLeft, InnerTop, InnerRight, InnerBottom, MiddleLeft, MiddleTop, MiddleRight, MiddleBottom},
                     F);
            setEdges({OuterLeft, OuterTop, OuterRight, OuterBottom}, E);
        }
        drawEdges(-1);
    }
    drawFocusMark(kEtchFocus, true, true);
    // Never shifted: this style keeps its caption in place when pressed.
    drawContent(F, C, false, true);
}

void FacePainter::paintSoft() {
    const bool command = s_.mode == ModeCommand;
    const ButtonPalette& pal = s_.palette;
    Color F = pal.face;
    Color M = kBlack;
    if (command && pressedLook()) {
        F = pal.dark;
        if (s_.buttonShape >= ShapeLeftSlant) M = shifted(F, -64);
    } else if (s_.value) {
        F = pal.light;
        M = shifted(kGrey, -32);
    }
    const Color G = s_.gradientMode != 0 ? shifted(sys(s_.gradientColour), 31) : F;
    paintFace(F, G, pal.hoverFace);

    Color F2 = F;
    if (s_.buttonShape <= ShapeParallelogram) {
        if (checkedLook()) lookState = s_.value ? 2 : 0;
        Color L = shifted(F, 31, true), D = shifted(F, -64, true), T = kWhite;
        if (lookState == 2) {
            const Color c = s_.gradientMode != 0 ? pal.face : kGrey;
            F2 = c;
            T = shifted(c, -32);
            L = shifted(c, -64);
            D = shifted(c, -16);
        }
        setEdges({InnerLeft, InnerTop}, T);
        setEdges({InnerRight, InnerBottom}, F2);
        setEdges({MiddleLeft, MiddleTop}, L);
        setEdges({MiddleRight, MiddleBottom}, D);
        setEdges({OuterLeft, OuterTop, OuterRight, OuterBottom}, kBlack);
        drawEdges(-1);
        // The rounded inner corners.
        const int W = s_.W, H = s_.H;
        if (s_.leftCut == 0) {
            pixel(3, 3, T);
            pixel(1, H - 3, F2);
            pixel(2, 2, L);
            pixel(1, H - 2, kBlack);
            pixel(1, 1, kBlack);
        }
        if (W == s_.faceRight) {
            pixel(W - 4, H - 4, F2);
            pixel(W - 3, 1, F2);
            pixel(W - 3, H - 3, D);
            pixel(W - 2, H - 2, kBlack);
            pixel(W - 2, 1, kBlack);
        }
    }
    drawFocusMark(M, s_.value, true);

    Color C;
    if ((pressedLook() && command) || (s_.value && !command)) {
        C = !s_.enabled && s_.value && !command ? shifted(F2, -32, true) : pal.face;
    } else if (s_.enabled) {
        C = sys(s_.foreColour);
    } else {
        C = command ? kNoColour : kGrey;
    }
    // A checked button keeps its caption colour while hovered.
    const Color hoverFore = s_.hoverForeColour;
    if (s_.hoverForeColour == s_.foreColour && s_.value) s_.hoverForeColour = C;
    drawContent(F2, C, s_.value, !command);
    s_.hoverForeColour = hoverFore;
}

}  // namespace murvo::button
