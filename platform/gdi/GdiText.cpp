/*
 * Builds fonts from their descriptions and measures or paints text with them. Drawing first strips
 * the & prefixes, then splits the text into lines, and then either writes the measured size into
 * the rectangle or paints line by line through a QPainter on the context's image. Underlines are
 * kept as positions in the stripped text and each line records where it starts there, so the two
 * still match after wrapping. Measuring and painting use the same lines and metrics, so their
 * heights agree.
 */
#include "platform/gdi/GdiObjects.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <set>

namespace murvo::platform::gdi {

using namespace detail;

namespace {

constexpr int kLargestFont = 4096;

// The sign of the height picks its meaning: negative is the character height in pixels, zero takes
// 12 pixels, positive is the height of the whole cell.
QFont fontFor(const LogFont& d) {
    QFont font;
    if (!d.faceName.isEmpty()) font.setFamily(d.faceName.left(31));
    // Weight 0 means unspecified and becomes the normal 400; other values are held to 1 to 1000,
    // the range Qt accepts.
    font.setWeight(QFont::Weight(std::clamp(d.weight == 0 ? 400 : d.weight, 1, 1000)));
    font.setItalic(d.italic);
    font.setUnderline(d.underline);
    font.setStrikeOut(d.strikeOut);
    // Without antialiasing glyphs have no in-between shades, which monochrome bitmaps could not
    // hold.
    font.setStyleStrategy(QFont::NoAntialias);
    if (d.height < 0) {
        font.setPixelSize(-d.height);
    } else if (d.height == 0) {
        font.setPixelSize(12);
    } else {
        // A positive height is the whole cell: take the largest character
        // height whose ascent + descent fits in it.
        int size = d.height;
        // If a height of 16 measures 19 at size 16 and first measures 16 at size 14, the loop
        // stops at 14. Size 1 is kept even if it does not fit.
        font.setPixelSize(size);
        while (size > 1 && QFontMetrics(font).height() > d.height) font.setPixelSize(--size);
    }
    return font;
}

struct Prefixed {
    QString text;
    std::set<int> underlined;  // positions in text
};

// "&File" becomes "File" with position 0 underlined, "A&&B" becomes "A&B", and a single & at the
// very end is dropped.
Prefixed stripPrefixes(const QString& text) {
    Prefixed out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            out.text += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == u'&') {
            out.text += u'&';
            ++i;
        } else if (i + 1 < text.size()) {
            // The length so far is the position the next character will take when the following
            // turn appends it.
            out.underlined.insert(int(out.text.size()));
        }
    }
    return out;
}

struct Line {
    int start;  // position of its first character in the stripped text
    QString text;
};

QString trimmedRight(const QString& s) {
    qsizetype end = s.size();
    while (end > 0 && s[end - 1].isSpace()) --end;
    return s.left(end);
}

// Greedy breaking at the line-break opportunities of Unicode; a word longer
// than the width stays whole on its own line.
void wrap(const QString& paragraph, int start, int width, const QFontMetrics& fm, std::vector<Line>& out) {
    // Trailing spaces are not measured, so the space before a break cannot push a word onto the
    // next line.
    auto widthOf = [&](qsizetype from, qsizetype to) {
        return fm.horizontalAdvance(trimmedRight(paragraph.mid(from, to - from)));
    };
    // Adding start turns a position in the paragraph into one in the whole stripped text, which
    // the underlines need.
    auto addLine = [&](qsizetype from, qsizetype to) {
        out.push_back({start + int(from), trimmedRight(paragraph.mid(from, to - from))});
    };
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, paragraph);
    // fits is the last boundary known to fit on the current line; equal to lineStart, it means
    // none does yet.
    qsizetype lineStart = 0, fits = 0;
    for (qsizetype at = finder.toNextBoundary(); at != -1; at = finder.toNextBoundary()) {
        if (at <= lineStart) continue;
        if (widthOf(lineStart, at) <= width) {
            fits = at;
            continue;
        }
        // With words 20 wide, spaces 5 and a width of 50, "aa bb" measures 45 and fits, but "aa bb
        // cc" measures 70. The line ends after "bb", and "cc" is tried again on a new one.
        if (fits > lineStart) {
            addLine(lineStart, fits);
            lineStart = fits;
            if (widthOf(lineStart, at) <= width) {
                fits = at;
                continue;
            }
        }
        addLine(lineStart, at);
        lineStart = fits = at;
    }
    // Flushes the last line. An empty paragraph also gives a line, so blank lines keep their
    // height.
    if (lineStart < paragraph.size() || paragraph.isEmpty()) addLine(lineStart, paragraph.size());
}

std::vector<Line> layoutLines(const QString& text, unsigned format, int width, const QFontMetrics& fm) {
    std::vector<Line> lines;
    // Line breaks in the text are left in place here, and the width is not used.
    if (format & dt::SingleLine) {
        lines.push_back({0, text});
        return lines;
    }
    qsizetype at = 0;
    while (true) {
        qsizetype end = at;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
        const QString paragraph = text.mid(at, end - at);
        if (format & dt::WordBreak) wrap(paragraph, int(at), width, fm, lines);
        else lines.push_back({int(at), paragraph});
        if (end >= text.size()) break;
        // A CR LF pair is one break. Text that ends in a break gets a final empty line.
        at = end + ((text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1);
    }
    return lines;
}

}  // namespace

Font stockSystemFont() {
    // Created on the first call and shared by later ones.
    static const Font font{add(FontData{LogFont{-12}, fontFor(LogFont{-12})}, true)};
    return font;
}

Font createFont(const LogFont& description) {
    // The limit also bounds the loop in fontFor that shrinks a positive height one pixel at a
    // time.
    if (std::abs(description.height) > kLargestFont) return {};
    return Font{add(FontData{description, fontFor(description)})};
}

// Returns the height of all lines, whether measured or painted, and 0 on failure.
int drawText(Dc dc, const QString& text, Rect* rect, unsigned format) {
    auto* context = find<DcData>(dc.id);
    if (!context || !rect) return 0;
    auto* fontData = find<FontData>(context->font.id);
    if (!fontData) return 0;
    const QFontMetrics fm(fontData->font);
    const Prefixed shown = (format & dt::NoPrefix) ? Prefixed{text, {}} : stripPrefixes(text);
    const std::vector<Line> lines = layoutLines(shown.text, format, rect->width(), fm);
    const int lineHeight = fm.height();
    const int textHeight = lineHeight * int(lines.size());

    // Returns before the target is looked up, so measuring needs no image. Left and top stay; a
    // word longer than the wrapping width makes the rectangle wider.
    if (format & dt::CalcRect) {
        int widest = 0;
        for (const Line& line : lines) widest = std::max(widest, fm.horizontalAdvance(line.text));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + textHeight;
        return textHeight;
    }

    Target t = targetOf(*context);
    if (!t) return 0;
    QRegion clip = t.clip;
    if (!(format & dt::NoClip)) clip &= QRegion(rect->left, rect->top, rect->width(), rect->height());
    int y = rect->top;
    if (format & dt::SingleLine) {
        if (format & dt::VCenter) y = rect->top + (rect->height() - lineHeight) / 2;
        else if (format & dt::Bottom) y = rect->bottom - lineHeight;
    }
    QPainter painter(t.image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setClipRegion(clip);
    painter.setFont(fontData->font);
    const QColor ink = QColor::fromRgb(toPixel(context->textColour, t.monochrome));
    const QColor background = QColor::fromRgb(toPixel(context->bkColour, t.monochrome));
    for (const Line& line : lines) {
        const int width = fm.horizontalAdvance(line.text);
        int x = rect->left;
        if (format & dt::Right) x = rect->right - width;
        else if (format & dt::Center) x = rect->left + (rect->width() - width) / 2;
        if (context->bkMode == BkMode::Opaque) painter.fillRect(x, y, width, lineHeight, background);
        painter.setPen(ink);
        // QPainter places text by its baseline, hence the ascent added to the top of the line.
        painter.drawText(QPoint(x, y + fm.ascent()), line.text);
        for (int position : shown.underlined) {
            const int i = position - line.start;
            // Skips underlines that belong to other lines or to trimmed spaces.
            if (i < 0 || i >= line.text.size()) continue;
            const int from = x + fm.horizontalAdvance(line.text.left(i));
            const int length = fm.horizontalAdvance(line.text.mid(i, 1));
            painter.fillRect(from, y + fm.ascent() + std::max(1, fm.underlinePos()), length, 1, ink);
        }
        y += lineHeight;
    }
    return textHeight;
}

}  // namespace murvo::platform::gdi
