#pragma once

#include <QImage>
#include <QSize>

namespace murvo::platform {

// A Format_RGB32 image whose pixels have a mapping of their own, given back
// to the system the moment the last copy of the image goes, whatever the
// heap would keep. Its pages cost nothing until written. A null image when
// the size is empty or there is no memory.
QImage imageWithOwnMemory(QSize size);

// Makes every page of image's pixels ready in one request, rather than one
// page fault at a time as they are first written: for a fresh screen of
// pixels about to be written whole. Nothing for a null or shared image.
void preparePixelsForWriting(QImage& image);

// Hands the heap's free pages back to the system, after a burst of work left
// many of them. Cheap when there are none.
void returnFreeHeapMemory();

}  // namespace murvo::platform
