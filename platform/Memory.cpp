#include "Memory.h"

#include <malloc.h>
#include <sys/mman.h>

namespace murvo::platform {

namespace {

struct Mapping {
    void* start;
    size_t length;
};

void unmap(void* info) {
    auto* mapping = static_cast<Mapping*>(info);
    ::munmap(mapping->start, mapping->length);
    delete mapping;
}

}  // namespace

QImage imageWithOwnMemory(QSize size) {
    if (size.isEmpty()) return QImage();
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    const size_t length = size_t(bytesPerLine) * size_t(size.height());
    void* start = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) return QImage();
    // A screen of pixels written at once: large pages make that a handful of
    // page faults instead of thousands, where the system offers them.
    ::madvise(start, length, MADV_HUGEPAGE);
    return QImage(static_cast<uchar*>(start), size.width(), size.height(), bytesPerLine, QImage::Format_RGB32, &unmap,
                  new Mapping{start, length});
}

void returnFreeHeapMemory() { ::malloc_trim(0); }

}  // namespace murvo::platform
