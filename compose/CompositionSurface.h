#pragma once

#include <QImage>
#include <QString>

namespace murvo::compose {

// Pic1: the hidden, persistent surface the wallpaper is composed on. One
// surface pixel is one physical screen pixel; positions are given in twips of
// the surface (1440 per inch of the physical screen).
class CompositionSurface {
public:
    // Sizes the surface and clears it.
    void setSize(QSize pixels, double twipsPerPixel);
    QSize size() const { return image_.size(); }
    double twipsPerPixel() const { return twipsPerPixel_; }
    double widthTwips() const { return image_.width() * twipsPerPixel_; }

    // Fills the surface with the desktop colour. The fill itself waits until
    // the pixels are first looked at or drawn on, and is left out when an
    // opaque picture is stretched over all of them first: a screen of pixels
    // written for nothing costs as much as composing the title.
    void clear();
    // Stretches the whole picture over the whole surface, proportions not kept.
    void stretch(const QImage& picture);
    // Stretches the picture in a file over the surface, decoding it straight
    // onto the surface's own pixels where its kind allows. False when it
    // did not load; the surface is then cleared.
    bool stretchPictureFile(const QString& path);
    // One line of text with its top-left corner at (x, y) twips, in "Arial"
    // 18 point bold (other scripts through the font's fallback), only the
    // glyphs painted; what runs past the right edge is cut off.
    void drawText(const QString& text, double xTwips, double yTwips, const QColor& colour);

    QImage& image() {
        fillIfCleared();
        return image_;
    }
    const QImage& image() const {
        fillIfCleared();
        return image_;
    }

    // The reduced copy for the preview box; a cleared surface gives a plain
    // preview without its own pixels being filled.
    QImage preview(QSize previewSize) const;

private:
    void fillIfCleared() const;

    // Mutable for the deferred fill of clear(), which changes nothing anyone sees.
    mutable QImage image_;
    mutable bool cleared_ = false;
    double twipsPerPixel_ = 15;
};

// The reduced copy of a composition for the preview box.
QImage previewOf(const QImage& composition, QSize previewSize);

}  // namespace murvo::compose
