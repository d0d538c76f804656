#pragma once

// The standard controls of the main window, wrapped so that the rules the
// program relies on hold:
//  - setting a value or selection from code runs the control's handler before
//    the setter returns, exactly as the user's action would;
//  - a check box's click handler runs only when its value changes;
//  - mouse-up handlers get the release position in the control's own pixels
//    (the control that saw the press gets the release, wherever it happens).
// Handlers are plain callbacks that the main window fills in.

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include <functional>

namespace murvo::platform {

class Screen;

// A rectangle in twips from the container's top-left corner.
struct TwipsRect {
    double left = 0, top = 0, width = 0, height = 0;
};

// Places widget at rect, converting twips to whole pixels of the screen.
void placeInTwips(QWidget* widget, const Screen& screen, const TwipsRect& rect);

struct MouseUpArgs {
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    int x;  // release point in the control's own pixels; may lie outside it
    int y;
};

class ListBox final : public QListWidget {
public:
    explicit ListBox(QWidget* parent = nullptr);

    std::function<void()> onClick;     // selection changed, by the user or from code
    std::function<void()> onDblClick;  // double click on an entry

    // Emptying and filling the list change no selection, so they run no handler.
    void clear();
    void addItem(const QString& text);
    int listCount() const { return count(); }
    // The selected position, -1 when nothing is selected.
    int listIndex() const;
    // Selects position (-1 clears the selection) and runs onClick. Returns
    // false and changes nothing when position is outside -1 .. count - 1.
    bool setListIndex(int position);
    QString list(int position) const;

private:
    bool settingFromCode_ = false;
};

class ComboBox final : public QComboBox {
public:
    explicit ComboBox(QWidget* parent = nullptr);

    std::function<void()> onClick;  // an entry chosen, by the user or from code

    void addItem(const QString& text) { QComboBox::addItem(text); }
    int listCount() const { return count(); }
    int listIndex() const { return currentIndex(); }
    // Selects position and runs onClick; false when it is outside the list.
    bool setListIndex(int position);
    QString list(int position) const { return itemText(position); }
};

class CheckBox final : public QCheckBox {
public:
    explicit CheckBox(QWidget* parent = nullptr);

    std::function<void()> onClick;  // value changed, by the user or from code
    std::function<void(const MouseUpArgs&)> onMouseUp;

    // 0 cleared, 1 ticked, 2 greyed.
    int value() const;
    // Sets the value; onClick runs when it changed. Returns false and changes
    // nothing for any value other than 0, 1 or 2.
    bool setValue(int value);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TextBox final : public QLineEdit {
public:
    explicit TextBox(QWidget* parent = nullptr);

    std::function<void()> onChange;  // the text changed, by typing or from code
};

class Label final : public QLabel {
public:
    explicit Label(QWidget* parent = nullptr);

    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A box that shows one picture, scaled to its size when asked.
class PictureBox final : public QWidget {
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    void setBackColour(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    QColor backColour_;
};

// A command button as the flows that drive it see it, whatever control draws it.
class CommandButton {
public:
    virtual ~CommandButton() = default;
    // Enabled, taking the container's state into account.
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool on) = 0;
    // Takes the keyboard focus when shown; a hidden button is left alone.
    virtual void focusIfShown() = 0;
};

// A periodic timer on the user-interface thread; off until enabled.
class Timer final {
public:
    Timer();

    std::function<void()> onTick;

    void setInterval(int milliseconds) { timer_.setInterval(milliseconds); }
    int interval() const { return timer_.interval(); }
    void setEnabled(bool on);
    bool enabled() const { return timer_.isActive(); }

private:
    QTimer timer_;
};

}  // namespace murvo::platform
