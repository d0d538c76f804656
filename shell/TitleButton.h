#pragma once

#include <QString>

namespace murvo::shell {

// The look of one title-bar image button (minimise or close). The tag "1"
// says the hover picture is up, so it is not loaded again on every move.
class TitleButton {
public:
    enum class Picture { None, Hover, Pressed };  // None: the skin's own glyph shows

    void mouseMove();  // the pointer moved over the image
    void mouseDown();  // any button pressed on the image
    void mouseUp();    // the button released, wherever the pointer is
    // The pointer moved over the window background or the title strip.
    void resetHover();

    Picture picture() const { return picture_; }
    const QString& tag() const { return tag_; }

private:
    Picture picture_ = Picture::None;
    QString tag_;
};

}  // namespace murvo::shell
