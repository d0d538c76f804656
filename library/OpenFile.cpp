#include "OpenFile.h"

namespace murvo::library {

namespace {

// text as UTF-8, cut to at most size bytes without splitting a character and
// padded with NULs to size.
QByteArray padded(const QString& text, std::uint32_t size) {
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > qsizetype(size)) {
        qsizetype cut = size;
        while (cut > 0 && (quint8(bytes[cut]) & 0xC0) == 0x80) --cut;
        bytes.truncate(cut);
    }
    bytes.append(qsizetype(size) - bytes.size(), '\0');
    return bytes;
}

std::uint32_t flagsOf(const OpenFileRequest& request) {
    std::uint32_t flags = 0;
    if (request.fileMustExist) flags |= platform::ofn::FileMustExist;
    if (request.multiSelect) flags |= platform::ofn::AllowMultiSelect;
    if (request.readOnly) flags |= platform::ofn::ReadOnly;
    if (request.hideReadOnly) flags |= platform::ofn::HideReadOnly;
    return flags | (request.extraFlags & ~(platform::ofn::EnableHook | platform::ofn::EnableTemplate));
}

}  // namespace

QByteArray filterList(const QString& filter) {
    QByteArray list = filter.toUtf8();
    list.replace('|', '\0');
    list.replace(':', '\0');
    list.append(2, '\0');
    return list;
}

platform::OpenFileName openFileRecord(const OpenFileRequest& request) {
    platform::OpenFileName record;
    record.lStructSize = platform::OpenFileName::kSize;
    if (request.owner != kNoOwner) record.hwndOwner = WId(request.owner);
    record.lpstrFilter = filterList(request.filter);
    record.nFilterIndex = std::uint32_t(request.filterIndex);
    record.lpstrFile = padded(request.fileName, kFileBufferSize);
    record.nMaxFile = kFileBufferSize;
    record.lpstrFileTitle = padded(request.fileTitle, kTitleBufferSize);
    record.nMaxFileTitle = kTitleBufferSize;
    record.lpstrInitialDir = request.initialFolder.toUtf8();
    record.lpstrTitle = request.title.toUtf8();
    record.lpstrDefExt = request.defaultExtension.toUtf8();
    record.Flags = flagsOf(request);
    return record;
}

bool showOpenFile(platform::OpenFileDialog& dialog, const OpenFileRequest& request, OpenFileResult& result) {
    platform::OpenFileName record = openFileRecord(request);
    result = OpenFileResult{};
    if (!dialog.getOpenFileName(record)) return false;

    result.path = platform::bufferText(record.lpstrFile);
    result.fileTitle = platform::bufferText(record.lpstrFileTitle);
    result.flags = record.Flags;
    result.filterIndex = int(record.nFilterIndex);
    const auto pairs = platform::filterPairs(record.lpstrFilter);
    if (record.nFilterIndex >= 1 && record.nFilterIndex <= pairs.size()) {
        const auto& [description, pattern] = pairs[record.nFilterIndex - 1];
        result.filter = description + QChar(u'\0') + pattern;
    }
    result.readOnly = (record.Flags & platform::ofn::ReadOnly) != 0;
    return true;
}

}  // namespace murvo::library
