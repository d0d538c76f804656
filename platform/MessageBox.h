#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace murvo::platform {

// Message box style bits and results, as the program's messages use them.
namespace mb {
inline constexpr int OkOnly = 0;
inline constexpr int OkCancel = 1;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int Critical = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
inline constexpr int DefaultButton2 = 256;
inline constexpr int DefaultButton3 = 512;

inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
}  // namespace mb

// Shows a modal message and returns the button chosen (mb::Ok, Yes, No, Cancel).
class MessageBox {
public:
    virtual ~MessageBox() = default;
    // style: buttons + icon + default button bits. An empty caption shows the
    // application title. Closing the box without a button gives Cancel for
    // boxes with a Cancel button, otherwise the only or the No button. A box
    // without an owner shows above every window, focused.
    virtual int show(const QString& text, int style, const QString& caption, QWidget* owner = nullptr) = 0;
};

class QtMessageBox final : public MessageBox {
public:
    explicit QtMessageBox(QString applicationTitle) : title_(std::move(applicationTitle)) {}
    int show(const QString& text, int style, const QString& caption, QWidget* owner) override;

private:
    QString title_;
};

// Records every message and answers from a script, for tests.
class ScriptedMessageBox final : public MessageBox {
public:
    struct Shown {
        QString text;
        int style;
        QString caption;
    };
    explicit ScriptedMessageBox(std::vector<int> answers = {}) : answers_(std::move(answers)) {}
    int show(const QString& text, int style, const QString& caption, QWidget* owner) override;

    const std::vector<Shown>& shown() const { return shown_; }
    // Runs while the box is up, before it answers (see ScriptedOpenFileDialog).
    std::function<void()> whileShown;

private:
    std::vector<int> answers_;
    std::vector<Shown> shown_;
};

}  // namespace murvo::platform
