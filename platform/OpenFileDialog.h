#pragma once

// The system's open-file dialog, driven by one request record with the fields
// and flag values of the original OPENFILENAME. Texts in the record are UTF-8
// bytes where the original took the ANSI code page.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <qwindowdefs.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace murvo::platform {

// Flag bits of the request record.
namespace ofn {
inline constexpr std::uint32_t ReadOnly = 0x1;
inline constexpr std::uint32_t HideReadOnly = 0x4;
inline constexpr std::uint32_t EnableHook = 0x20;
inline constexpr std::uint32_t EnableTemplate = 0x40;
inline constexpr std::uint32_t AllowMultiSelect = 0x200;
inline constexpr std::uint32_t ExtensionDifferent = 0x400;
inline constexpr std::uint32_t FileMustExist = 0x1000;
}  // namespace ofn

// The request record. Fields the caller does not fill stay zero or empty.
struct OpenFileName {
    static constexpr std::uint32_t kSize = 76;  // the record's size on the original system

    std::uint32_t lStructSize = 0;
    WId hwndOwner = 0;  // the owner window; 0 for none
    std::uintptr_t hInstance = 0;
    // Description and pattern pairs, each text followed by a NUL, the list
    // ended by one more NUL.
    QByteArray lpstrFilter;
    QByteArray lpstrCustomFilter;
    std::uint32_t nMaxCustFilter = 0;
    std::uint32_t nFilterIndex = 0;  // 1 is the first pair
    // nMaxFile bytes: the initial file name, NUL-padded; the chosen path on
    // return (for several files: the folder, each name, every one followed
    // by a NUL, then one more NUL).
    QByteArray lpstrFile;
    std::uint32_t nMaxFile = 0;
    // nMaxFileTitle bytes: the initial title; the chosen file's name on return.
    QByteArray lpstrFileTitle;
    std::uint32_t nMaxFileTitle = 0;
    QByteArray lpstrInitialDir;
    QByteArray lpstrTitle;
    std::uint32_t Flags = 0;
    std::uint16_t nFileOffset = 0;
    std::uint16_t nFileExtension = 0;
    QByteArray lpstrDefExt;  // appended, after a point, to a typed name without extension
    std::intptr_t lCustData = 0;
    std::uintptr_t lpfnHook = 0;
    QByteArray lpTemplateName;
};

// The description and pattern pairs of a double-NUL filter list, in order. A
// description without its pattern is dropped.
std::vector<std::pair<QString, QString>> filterPairs(const QByteArray& filterList);

// The text of a NUL-padded buffer up to its first NUL.
QString bufferText(const QByteArray& buffer);

// Writes what the user chose into record, as the dialog does on confirmation:
// the path (or the folder and names of several files) into lpstrFile, the
// file's name into lpstrFileTitle when the record has a title buffer,
// filterIndex (when > 0) into nFilterIndex, and ExtensionDifferent in Flags
// when a default extension is set and the file's differs from it. Returns
// false and changes nothing when paths is empty or the result does not fit a
// buffer.
bool writeChosenFiles(OpenFileName& record, const QStringList& paths, int filterIndex);

// Shows the open-file dialog for a request record, modal to its owner.
class OpenFileDialog {
public:
    virtual ~OpenFileDialog() = default;
    // True when the user confirmed a choice, written into record as
    // writeChosenFiles does. False on cancel and on any failure of the dialog,
    // the record's buffers then as they were.
    virtual bool getOpenFileName(OpenFileName& record) = 0;
};

// The toolkit's own file dialog (QFileDialog, never a desktop's native one):
// the record's title, filter pairs (matched without regard to letter case, as
// the original file system did), filter index, initial folder and file name,
// default extension; an existing file or any name; one file or several. The
// dialog has no read-only box, so ReadOnly comes back as the caller set it.
class QtOpenFileDialog final : public OpenFileDialog {
public:
    bool getOpenFileName(OpenFileName& record) override;
};

// Answers from a script and keeps every record it was given, for tests.
class ScriptedOpenFileDialog final : public OpenFileDialog {
public:
    struct Answer {
        QStringList paths;    // empty: the user cancels
        int filterIndex = 0;  // 0 keeps the record's index
    };
    // The next answers, used in order; once they run out the user cancels.
    void answer(Answer next) { answers_.push_back(std::move(next)); }
    void choose(const QString& path) { answer({{path}, 0}); }
    void cancel() { answer({}); }

    bool getOpenFileName(OpenFileName& record) override;
    const std::vector<OpenFileName>& given() const { return given_; }
    // Runs while the dialog is up, before it answers: what the user's time
    // with a real dialog does to the window (it loses its activation).
    std::function<void()> whileOpen;

private:
    QList<Answer> answers_;
    std::vector<OpenFileName> given_;
};

}  // namespace murvo::platform
