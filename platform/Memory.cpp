#include "Memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

// Linux 5.14; older headers lack the name, older kernels refuse the request.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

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
    // No large pages asked for: where the system has no free ones it
    // compacts memory for them first, which on a busy desktop costs several
    // times the faults it saves.
    return QImage(static_cast<uchar*>(start), size.width(), size.height(), bytesPerLine, QImage::Format_RGB32, &unmap,
                  new Mapping{start, length});
}

void preparePixelsForWriting(QImage& image) {
    if (image.isNull() || !image.isDetached()) return;
    const auto start = reinterpret_cast<uintptr_t>(image.constBits());
    const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
    // Only whole pages of the image's own; the kernel refuses the rest
    // (older kernels know no such request at all), and then the pages come
    // one fault at a time as before.
    const uintptr_t first = (start + page - 1) / page * page;
    const uintptr_t end = (start + uintptr_t(image.sizeInBytes())) / page * page;
    if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
}

void returnFreeHeapMemory() { ::malloc_trim(0); }

}  // namespace murvo::platform
