// XPButton's life with its host's saved settings: a new instance, loading
// and saving, each in its fixed order.
#include "button/XPButton.h"

#include "button/OptionGroup.h"

namespace murvo::button {

namespace {

// The id is taken afresh from the container at every start, new or loaded, and writeProperties
// does not save it.
QString handleTextOf(const platform::ControlHost& host) {
    return QString::number(gdi::windowOf(host.container()).id);
}

}  // namespace

// Assigns only some of the fields; style, shape, mode and the picture settings keep the values
// they already had. Without a host nothing is set and nothing is notified.
void XPButton::initNewInstance() {
    // Only a host creates and loads its control.
    if (!host_) return;
    containerHandleText_ = handleTextOf(*host_);
    caption_ = host_->name();
    captionAlign_ = AlignCenter;
    showFocusRect_ = true;
    hoverForeColour_ = kSystemButtonText;
    hoverBackColour_ = kSystemButtonFace;
    containerBackColour_ = translateColour(host_->backColour(), host_->systemColours());
    backColour_ = kSystemButtonFace;
    refreshFont();
    refreshPalette();
    // Notified last, so whatever reacts to a key finds the fields assigned and the font and
    // palette refreshed.
    for (const char* key : {"Caption", "CapAlign", "Focus", "cFHover", "cBHover"}) notify(key);
}

// Each read names its fallback for an absent key. The fallbacks must stay equal to the defaults in
// writeProperties, so that both sides agree on what an absent key stands for.
void XPButton::readProperties(const platform::PropertyBag& bag) {
    if (!host_) return;
    containerHandleText_ = handleTextOf(*host_);
    containerBackColour_ = translateColour(host_->backColour(), host_->systemColours());
    // Stays on while the fields are only partly read; it is cleared near the end, just before
    // fitToSize.
    delayDrawing(true);

    caption_ = bag.read<QString>("Caption", "");
    captionAlign_ = bag.read<int>("CapAlign", AlignCenter);
    buttonStyle_ = bag.read<int>("BackStyle", StyleClassic);
    buttonShape_ = bag.read<int>("Shape", ShapeRectangle);
    gradientMode_ = bag.read<int>("Gradient", 0);
    gradientColour_ = bag.read<Colour>("cGradient", kSystemButtonFace);
    foreColour_ = bag.read<Colour>("cFore", kSystemButtonText);
    QWidget::setFont(bag.read<QFont>("Font", font()));
    showFocusRect_ = bag.read<bool>("Focus", true);
    mode_ = bag.read<int>("Mode", ModeCommand);
    value_ = bag.read<bool>("Value", false);
    picture_ = bag.read<gdi::Picture>("Image", {});
    picturePixels_ = bag.read<int>("ImgSize", 16);
    pictureAlign_ = bag.read<int>("ImgAlign", PictureLeftEdge);
    hoverForeColour_ = bag.read<Colour>("cFHover", kSystemButtonText);
    // QWidget::setEnabled delivers its change event before it returns, so the flag is up while
    // that event is handled and marks the change as part of loading.
    loadingEnabled_ = true;
    QWidget::setEnabled(bag.read<bool>("Enabled", true));
    loadingEnabled_ = false;
    backColour_ = bag.read<Colour>("cBack", host_->backColour());
    // cBack has to be read first because it is the fallback here: a bag with a red cBack and no
    // cBHover gives a red hover background.
    hoverBackColour_ = bag.read<Colour>("cBHover", backColour_);
    hoverColourLocks_ = bag.read<int>("LockHover", HoverLockBoth);
    captionStyle_ = bag.read<int>("CapStyle", CaptionFlat);

    setMouseIcon(bag.read<gdi::Picture>("mIcon", {}));
    setMousePointer(bag.read<int>("mPointer", 0));

    measurePicture();
    refreshFont();
    refreshPalette();
    setCaption(caption_);
    if (mode_ == ModeOption) joinOptionGroup(*this);
    drawingDelayed_ = false;
    fitToSize();
}

void XPButton::writeProperties(platform::PropertyBag& bag) const {
    bag.write<QString>("Caption", caption_, "");
    bag.write<int>("CapAlign", captionAlign_, AlignCenter);
    bag.write<int>("BackStyle", buttonStyle_, StyleClassic);
    bag.write<int>("Shape", buttonShape_, ShapeRectangle);
    bag.setValue("Font", QVariant::fromValue(font()));
    bag.write<Colour>("cFore", foreColour_, kSystemButtonText);
    bag.write<Colour>("cFHover", hoverForeColour_, kSystemButtonText);
    // The default is the current background, not a constant, which mirrors the fallback used on
    // reading.
    bag.write<Colour>("cBHover", hoverBackColour_, backColour_);
    bag.write<bool>("Focus", showFocusRect_, true);
    bag.write<int>("LockHover", hoverColourLocks_, HoverLockBoth);
    bag.write<Colour>("cGradient", gradientColour_, kSystemButtonFace);
    bag.write<int>("Gradient", gradientMode_, 0);
    bag.write<int>("CapStyle", captionStyle_, CaptionFlat);
    bag.setValue("Mode", mode_);
    bag.setValue("Value", value_);
    bag.write<int>("ImgAlign", pictureAlign_, PictureLeftEdge);
    bag.write<gdi::Picture>("Image", picture_, {});
    bag.write<int>("ImgSize", picturePixels_, 16);
    bag.write<bool>("Enabled", enabled(), true);
    // Stored without a default: on reading, the fallback is the host's colour at that moment,
    // which need not be the one of today.
    bag.setValue("cBack", QVariant::fromValue(backColour_));
    bag.write<int>("mPointer", mousePointer(), 0);
    bag.write<gdi::Picture>("mIcon", mouseIcon(), {});
}

}  // namespace murvo::button
