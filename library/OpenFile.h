#pragma once

// The general open-file routine: the caller's choices become the dialog's
// request record, the dialog runs, and what the user chose comes back.

#include "platform/OpenFileDialog.h"

#include <QString>

#include <cstdint>

namespace murvo::library {

// No owner: the record's owner stays empty.
inline constexpr std::intptr_t kNoOwner = -1;

inline constexpr std::uint32_t kFileBufferSize = 1024;
inline constexpr std::uint32_t kTitleBufferSize = 512;

struct OpenFileRequest {
    std::intptr_t owner = kNoOwner;  // the owner's window id, or kNoOwner
    // "description|pattern|description|pattern"; every "|" and ":" separates.
    QString filter;
    int filterIndex = 0;
    QString initialFolder;
    QString title;
    QString defaultExtension;
    bool fileMustExist = false;
    bool multiSelect = false;
    bool readOnly = false;      // the read-only box ticked at first
    bool hideReadOnly = false;  // no read-only box
    // Further flags; the hook and template flags are taken out, there is
    // neither here.
    std::uint32_t extraFlags = 0;
    QString fileName;  // the initial file name and title
    QString fileTitle;
};

struct OpenFileResult {
    QString path;       // the full path
    QString fileTitle;  // its name part
    std::uint32_t flags = 0;
    int filterIndex = -1;
    // The chosen filter pair: its description, a NUL and its pattern.
    QString filter;
    bool readOnly = false;
};

// The filter text as the dialog's list: "|" and ":" become NULs, and two
// NULs end it.
QByteArray filterList(const QString& filter);

// The request record for request: size, owner, filter list and index,
// NUL-padded file (1024) and title (512) buffers, initial folder, title,
// default extension and flags; every other field zero.
platform::OpenFileName openFileRecord(const OpenFileRequest& request);

// Shows the dialog for request. True when the user confirmed: result then
// holds the path, title, returned flags, filter index and pair, and whether
// ReadOnly came back set. On cancel or any failure of the dialog false, with
// empty texts, flags 0 and filter index -1.
bool showOpenFile(platform::OpenFileDialog& dialog, const OpenFileRequest& request, OpenFileResult& result);

}  // namespace murvo::library
