#include "TitleButton.h"

namespace murvo::shell {

void TitleButton::mouseMove() {
    if (!tag_.isEmpty()) return;
    picture_ = Picture::Hover;
    tag_ = QStringLiteral("1");
}

void TitleButton::mouseDown() { picture_ = Picture::Pressed; }

void TitleButton::mouseUp() {
    picture_ = Picture::None;
    tag_.clear();
}

void TitleButton::resetHover() {
    if (tag_.isEmpty()) return;
    picture_ = Picture::None;
    tag_.clear();
}

}  // namespace murvo::shell
