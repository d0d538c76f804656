#pragma once

// XPButton: the program's own push button, drawn into an offscreen surface
// of its own and shown with one block transfer. It acts as a command button,
// a check box or an option button, with eight face styles, seven outline
// shapes and an optional picture.
//
// Every property validates its value: a value out of range is ignored, with
// nothing changed, nothing redrawn and no error. Setters tell the host which
// saved value changed (ControlHost::propertyChanged). The host creates the
// control and then runs either initNewInstance() or readProperties().

#include "button/ButtonColors.h"
#include "button/CaptionLayout.h"
#include "button/OffscreenSurface.h"
#include "platform/gdi/Picture.h"
#include "platform/host/ControlHost.h"
#include "platform/host/PropertyBag.h"

#include <QWidget>

namespace murvo::button {

namespace gdi = platform::gdi;

// ButtonStyle values.
enum : int { StyleClassic, StyleFramed3D, StyleRounded, StyleEtched, StyleFlat, StyleHotTrack, StyleLightBevel, StyleSoft };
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
// HoverColorLocks values: bit 1 keeps the hover back colour independent of
// BackColor, bit 2 the hover fore colour independent of ForeColor.
enum : int { HoverLockBoth, HoverLockFore, HoverLockBack, HoverLockNone };
// StateFlags bits.
enum : int { ShowAsDefault = 1, HeldDown = 2, MouseOver = 4 };

class XPButton : public QWidget {
    Q_OBJECT

public:
    // A control on host's container window.
    explicit XPButton(platform::ControlHost& host);
    ~XPButton() override;

    // ---- creation and saved settings -------------------------------------
    // The host creates the control for the first time.
    void initNewInstance();
    // The host loads the control from its saved settings.
    void readProperties(const platform::PropertyBag& bag);
    // The host saves the settings; values equal to a key's default are left out.
    void writeProperties(platform::PropertyBag& bag) const;

    // ---- properties, in interface order ------------------------------------
    int buttonStyle() const { return buttonStyle_; }
    void setButtonStyle(int style);
    int mode() const { return mode_; }
    void setMode(int mode);
    bool value() const { return value_; }
    void setValue(bool value);
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    int captionAlign() const { return captionAlign_; }
    void setCaptionAlign(int align);
    int captionStyle() const { return captionStyle_; }
    void setCaptionStyle(int style);
    int buttonShape() const { return buttonShape_; }
    void setButtonShape(int shape);
    gdi::Picture picture() const { return picture_; }
    void setPicture(const gdi::Picture& picture);
    int pictureAlign() const { return pictureAlign_; }
    void setPictureAlign(int align);
    // The window's own enabled state (disabling the container does not change it).
    bool enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    void setEnabled(bool on);
    bool showFocusRect() const { return showFocusRect_; }
    void setShowFocusRect(bool on);
    int pictureSize();
    void setPictureSize(int size);
    int mousePointer() const { return host_.mousePointer(); }
    // False when the host refuses the code; steps done before stay done.
    bool setMousePointer(int code);
    gdi::Picture mouseIcon() const { return host_.mouseIcon(); }
    // False when the host refuses the image (not an icon or cursor).
    bool setMouseIcon(const gdi::Picture& icon);
    QFont font() const { return QWidget::font(); }
    void setFont(const QFont& font);
    int fontStyle() const;
    void setFontStyle(int bits);
    Color foreColor() const { return foreColor_; }
    void setForeColor(Color colour);
    Color backColor() const { return backColor_; }
    void setBackColor(Color colour);
    Color gradientColor() const { return gradientColor_; }
    void setGradientColor(Color colour);
    int gradientMode() const { return gradientMode_; }
    void setGradientMode(int mode);
    bool resetDefaultColors() const { return false; }
    void setResetDefaultColors(bool reset);
    int hoverColorLocks() const { return hoverColorLocks_; }
    void setHoverColorLocks(int locks);
    Color hoverForeColor() const { return hoverForeColor_; }
    void setHoverForeColor(Color colour);
    Color hoverBackColor() const { return hoverBackColor_; }
    void setHoverBackColor(Color colour);
    // The control's device context and window handle.
    std::int32_t hdc() const { return std::int32_t(windowDc_.id); }
    std::int32_t hWnd() const { return std::int32_t(window_.id); }

    // ---- methods ------------------------------------------------------------
    // Redraws now, unless drawing is delayed.
    void refresh();
    // Suspends redrawing, or resumes it and redraws at once.
    void delayDrawing(bool delay);

    // ---- the frame, for the face painters and for tests --------------------
    // The container's window handle as decimal text, set at creation and load.
    QString tag() const { return tag_; }
    QString accessKey() const { return accessKey_; }
    OffscreenSurface& surface() { return surface_; }
    const ButtonPalette& palette() const { return palette_; }
    Color containerBackColor() const { return containerBackColor_; }
    int stateFlags() const { return stateFlags_; }
    bool drawingDelayed() const { return drawingDelayed_; }
    int picturePixels() const { return picturePixels_; }
    int pictureKind() const { return pictureKind_; }
    int pictureWidth() const { return pictureWidth_; }
    int pictureHeight() const { return pictureHeight_; }
    Rect captionRect() const { return captionRect_; }
    Rect pictureRect() const { return pictureRect_; }
    int leftCutWidth() const { return leftCutWidth_; }
    int faceRight() const { return faceRight_; }
    gdi::Rgn ellipseClipRegion() const { return ellipseClip_; }
    // The face extents; with relayout also recomputes the caption and
    // picture rectangles.
    FaceExtents layoutCaptionAndPicture(bool relayout);
    // Draws the picture at rect (PictureRect, or moved for the pressed look).
    void drawPicture(Rect rect, int faceWidth, int faceLeft);
    // Recomputes "Font", "Picture" or "BackColor" (any letter case); other
    // texts do nothing.
    void refreshResources(const QString& which);
    // Rebuilds the window outline for the shape, style and size; may widen
    // the control.
    void buildButtonRegion();
    void redraw();
    // The resize procedure: region, surface of the new size, layout, redraw.
    void resizeProcedure();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void notify(const char* key) { host_.propertyChanged(QString::fromLatin1(key)); }
    void relayout() { layoutCaptionAndPicture(true); }
    void applyEnabled();
    bool designMessage(const QString& text, const QString& caption = {});
    void setBackColorFromLoad(Color colour);
    QSize measureCaption(const QString& text, int width, int height);
    gdi::LogFont logFont() const;

    platform::ControlHost& host_;
    gdi::Window window_;
    gdi::Dc windowDc_;
    OffscreenSurface surface_;

    int buttonStyle_ = StyleClassic;
    int mode_ = ModeCommand;
    bool value_ = false;
    QString caption_;
    int captionAlign_ = AlignCenter;
    int captionStyle_ = CaptionFlat;
    int buttonShape_ = ShapeRectangle;
    gdi::Picture picture_;
    int pictureAlign_ = PictureLeftEdge;
    bool showFocusRect_ = true;
    int picturePixels_ = 16;
    Color foreColor_ = kSystemButtonText;
    Color backColor_ = kSystemButtonFace;
    Color gradientColor_ = kSystemButtonFace;
    int gradientMode_ = 0;
    int hoverColorLocks_ = HoverLockBoth;
    Color hoverForeColor_ = kSystemButtonText;
    Color hoverBackColor_ = kSystemButtonFace;

    QString tag_;
    QString accessKey_;
    int pictureKind_ = 0;
    int pictureWidth_ = 0, pictureHeight_ = 0;
    Rect captionRect_, pictureRect_;
    ButtonPalette palette_;
    Color containerBackColor_ = 0;
    int stateFlags_ = 0;
    bool drawingDelayed_ = false;
    int leftCutWidth_ = 0, faceRight_ = 0;
    gdi::Rgn ellipseClip_;
    bool ownEnabled_ = true;
    bool loadingEnabled_ = false;
    bool painting_ = false;
};

}  // namespace murvo::button
