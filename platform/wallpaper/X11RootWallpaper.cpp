#include "platform/wallpaper/X11RootWallpaper.h"

#include "platform/FileNames.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

// X11 after Qt: its macros (Bool, Status, None) break Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

// For the connection's own resource-id range (resource_base, resource_mask),
// which every Xlib extension library reads the same way.
#include <X11/Xlibint.h>

namespace murvo::platform::wallpaper {

namespace {

// Errors of our own connection arrive through Xlib's one process-wide
// handler, whose default ends the program; while a connection of ours is
// open they are counted instead.
struct ErrorCount {
    int besidesKill = 0;  // XKillClient refused for an id that names nothing is no fault
};
ErrorCount* g_errors = nullptr;

int countError(Display*, XErrorEvent* error) {
    if (g_errors && error->request_code != X_KillClient) ++g_errors->besidesKill;
    return 0;
}

class Connection {
public:
    explicit Connection(const QString& display) {
        previous_ = XSetErrorHandler(countError);
        g_errors = &errors_;
        const QByteArray name = display.toLocal8Bit();
        x_ = XOpenDisplay(display.isEmpty() ? nullptr : name.constData());
    }
    ~Connection() {
        if (x_) XCloseDisplay(x_);
        g_errors = nullptr;
        XSetErrorHandler(previous_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Display* x() const { return x_; }
    // Waits for the server to have handled every request; errors besides
    // XKillClient's since the connection opened.
    int sync() {
        XSync(x_, False);
        return errors_.besidesKill;
    }

private:
    Display* x_ = nullptr;
    XErrorHandler previous_ = nullptr;
    ErrorCount errors_;
};

Pixmap pixmapProperty(Display* x, Window root, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Pixmap id = 0;
    if (XGetWindowProperty(x, root, property, 0, 1, False, AnyPropertyType, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_PIXMAP && format == 32 && count == 1 && data) {
        id = *reinterpret_cast<Pixmap*>(data);  // format 32 items are longs on the client side
    }
    if (data) XFree(data);
    return id;
}

// The pixmap both properties name, which a setter that left behind a
// retained client published; 0 when they differ or are missing. A retained
// client keeps its slot, so an id in this connection's own range is left by a
// setter that vanished without retaining anything, whose slot we were given:
// killing it would end this very connection.
Pixmap retainedPixmap(Display* x, Window root, Atom rootPixmap, Atom esetroot) {
    const Pixmap a = pixmapProperty(x, root, rootPixmap);
    const Pixmap b = pixmapProperty(x, root, esetroot);
    if (a == 0 || a != b) return 0;
    return (a & ~x->resource_mask) == x->resource_base ? 0 : a;
}

unsigned long channel(int value, unsigned long mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const unsigned long max = mask >> shift;
    return ((static_cast<unsigned long>(value) * max + 127) / 255) << shift;
}

// Writes rows of blue-green-red pixels (3 or 4 bytes apart, as in a BMP file
// or a little-endian RGB32 image) into an image in the root's visual. The
// usual visual (32-bit pixels 0x00RRGGBB, least significant byte first) is
// written directly; any other goes through per-channel tables and XPutPixel.
class PixelPacker {
public:
    PixelPacker(const Visual* visual, const XImage* image)
        : direct_(image->bits_per_pixel == 32 && image->byte_order == LSBFirst && visual->red_mask == 0xff0000 &&
                  visual->green_mask == 0xff00 && visual->blue_mask == 0xff) {
        for (int v = 0; v < 256; ++v) {
            red_[v] = channel(v, visual->red_mask);
            green_[v] = channel(v, visual->green_mask);
            blue_[v] = channel(v, visual->blue_mask);
        }
    }

    void row(XImage* image, int y, const uchar* bgr, int step) const {
        const int width = image->width;
        if (direct_ && width > 0) {
            auto* out = reinterpret_cast<std::uint32_t*>(image->data + static_cast<size_t>(y) * image->bytes_per_line);
            // Four bytes read at once, the fourth dropped; the last pixel of
            // the row byte by byte, as nothing may follow it.
            for (int x = 0; x < width - 1; ++x, bgr += step) {
                std::uint32_t pixel;
                std::memcpy(&pixel, bgr, 4);
                out[x] = qFromLittleEndian(pixel) & 0xffffffu;
            }
            out[width - 1] = std::uint32_t(bgr[0]) | std::uint32_t(bgr[1]) << 8 | std::uint32_t(bgr[2]) << 16;
            return;
        }
        for (int x = 0; x < width; ++x, bgr += step) XPutPixel(image, x, y, blue_[bgr[0]] | green_[bgr[1]] | red_[bgr[2]]);
    }

private:
    bool direct_;
    unsigned long red_[256], green_[256], blue_[256];
};

// An image of `rows` rows of the root's width in its visual: the strip in
// which the picture travels to the server. Strips keep each request small
// (the server handles many small ones faster than one huge one) and keep a
// screen-sized copy of the picture out of this process.
XImage* stripImage(Display* x, const XWindowAttributes& root, int rows) {
    XImage* image = XCreateImage(x, root.visual, root.depth, ZPixmap, 0, nullptr, root.width, rows, 32, 0);
    if (!image) return nullptr;
    image->data = static_cast<char*>(malloc(static_cast<size_t>(image->bytes_per_line) * rows));
    if (!image->data) {
        XDestroyImage(image);
        return nullptr;
    }
    return image;
}

int stripRows(int width) { return (std::max)(1, (120 * 1024) / (std::max)(1, width * 4)); }

// An uncompressed 24- or 32-bit BMP, as the composition is saved: where its
// rows are, so they can be streamed from the file.
struct PlainBmp {
    QSize size;
    qint64 pixelsAt = 0;
    int bytesPerPixel = 0;
    qint64 bytesPerRow = 0;
    bool bottomUp = true;
};

// Any picture file read whole, its kind told by its content.
QImage readPicture(const QString& path) {
    const std::unique_ptr<QFile> file = openFile(path, QIODevice::ReadOnly);
    return file ? QImageReader(file.get()).read() : QImage();
}

std::optional<PlainBmp> plainBmp(QFile& file) {
    uchar header[54];
    if (file.read(reinterpret_cast<char*>(header), sizeof header) != qint64(sizeof header)) return std::nullopt;
    auto u16 = [&](int at) { return quint32(header[at]) | quint32(header[at + 1]) << 8; };
    auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
    if (header[0] != 'B' || header[1] != 'M' || u32(14) < 40 || u16(26) != 1) return std::nullopt;
    const auto width = qint32(u32(18)), height = qint32(u32(22));
    const quint32 bits = u16(28), compression = u32(30);
    if (compression != 0 || (bits != 24 && bits != 32) || width <= 0 || height == 0 || height == INT32_MIN)
        return std::nullopt;
    PlainBmp bmp;
    bmp.size = QSize(width, std::abs(height));
    bmp.bottomUp = height > 0;
    bmp.bytesPerPixel = int(bits / 8);
    bmp.bytesPerRow = (qint64(width) * bits + 31) / 32 * 4;
    bmp.pixelsAt = u32(10);
    if (bmp.pixelsAt < 54 || file.size() < bmp.pixelsAt + bmp.bytesPerRow * bmp.size.height()) return std::nullopt;
    return bmp;
}

// Streams the rows of bmp (of the root's size) from file into pixmap. Each
// strip's rows are mapped only while they are packed, so the file never
// counts in full towards this process's size.
bool putBmp(Display* x, const XWindowAttributes& root, Pixmap pixmap, QFile& file, const PlainBmp& bmp) {
    const int height = bmp.size.height();
    const int rows = stripRows(root.width);
    XImage* strip = stripImage(x, root, rows);
    if (!strip) return false;
    const PixelPacker packer(root.visual, strip);
    const GC gc = XCreateGC(x, pixmap, 0, nullptr);
    bool ok = true;
    for (int top = 0; ok && top < height; top += rows) {
        const int n = (std::min)(rows, height - top);
        // The file rows of screen rows top .. top + n - 1; a bottom-up file
        // starts with the lowest row.
        const int first = bmp.bottomUp ? height - top - n : top;
        const uchar* pixels = file.map(bmp.pixelsAt + bmp.bytesPerRow * first, bmp.bytesPerRow * n);
        ok = pixels != nullptr;
        if (!ok) break;
        for (int i = 0; i < n; ++i) {
            const int row = bmp.bottomUp ? n - 1 - i : i;
            packer.row(strip, i, pixels + bmp.bytesPerRow * row, bmp.bytesPerPixel);
        }
        file.unmap(const_cast<uchar*>(pixels));
        XPutImage(x, pixmap, gc, strip, 0, 0, 0, top, root.width, n);
    }
    XFreeGC(x, gc);
    XDestroyImage(strip);
    return ok;
}

// picture (RGB32, of the root's size) into pixmap.
bool putImage(Display* x, const XWindowAttributes& root, Pixmap pixmap, const QImage& picture) {
    const int rows = stripRows(root.width);
    XImage* strip = stripImage(x, root, rows);
    if (!strip) return false;
    const PixelPacker packer(root.visual, strip);
    const GC gc = XCreateGC(x, pixmap, 0, nullptr);
    for (int top = 0; top < picture.height(); top += rows) {
        const int n = (std::min)(rows, picture.height() - top);
        // RGB32 is blue, green, red, then the unused byte, in memory.
        for (int i = 0; i < n; ++i) packer.row(strip, i, picture.constScanLine(top + i), 4);
        XPutImage(x, pixmap, gc, strip, 0, 0, 0, top, root.width, n);
    }
    XFreeGC(x, gc);
    XDestroyImage(strip);
    return true;
}

// picture stretched over the root, as 32-bit pixels.
QImage fitted(const QImage& picture, QSize size) {
    const QImage sized =
        picture.size() == size ? picture : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return sized.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

bool X11RootWallpaper::canSet() const {
    Connection c(display_);
    return c.x() != nullptr;
}

QString X11RootWallpaper::whyNot() const {
    if (canSet()) return {};
    const QString name = display_.isEmpty() ? qEnvironmentVariable("DISPLAY") : display_;
    return QStringLiteral("cannot open the X display \"%1\"").arg(name);
}

bool X11RootWallpaper::set(const WallpaperPictures& pictures) {
    const QString& bmpPath = pictures.primaryFile;
    // A BMP as the composition is saved is streamed from the file to the
    // server; anything else is read whole first. Either way a file that is no
    // readable picture is refused before the display is touched. The file is
    // opened by its name's exact bytes, as it was written.
    std::unique_ptr<QFile> file;
    std::optional<PlainBmp> bmp;
    QImage picture;
    if (!bmpPath.isEmpty()) {
        file = openFile(bmpPath, QIODevice::ReadOnly);
        if (file) bmp = plainBmp(*file);
        if (!bmp) {
            file.reset();
            picture = readPicture(bmpPath);
            if (picture.isNull()) return false;
        }
    }

    Connection c(display_);
    Display* x = c.x();
    if (!x) return false;
    const Window root = DefaultRootWindow(x);
    XWindowAttributes rootAttributes{};
    if (!XGetWindowAttributes(x, root, &rootAttributes)) return false;
    const Atom rootPixmap = XInternAtom(x, "_XROOTPMAP_ID", False);
    const Atom esetroot = XInternAtom(x, "ESETROOT_PMAP_ID", False);

    if (bmpPath.isEmpty()) {
        XColor colour{};
        colour.red = static_cast<unsigned short>(colour_.red() * 257);
        colour.green = static_cast<unsigned short>(colour_.green() * 257);
        colour.blue = static_cast<unsigned short>(colour_.blue() * 257);
        colour.flags = DoRed | DoGreen | DoBlue;
        if (!XAllocColor(x, rootAttributes.colormap, &colour)) return false;
        XGrabServer(x);
        const Pixmap old = retainedPixmap(x, root, rootPixmap, esetroot);
        XDeleteProperty(x, root, rootPixmap);
        XDeleteProperty(x, root, esetroot);
        XSetWindowBackground(x, root, colour.pixel);
        XClearWindow(x, root);
        if (old) XKillClient(x, old);
        XUngrabServer(x);
        // Nothing of this connection needs to outlive it: it closes as usual.
        return c.sync() == 0;
    }

    if (rootAttributes.visual->c_class != TrueColor && rootAttributes.visual->c_class != DirectColor) return false;
    const QSize rootSize(rootAttributes.width, rootAttributes.height);
    if (bmp && bmp->size != rootSize) {
        // Of another size: stretched over the root, which needs it whole.
        file.reset();
        picture = readPicture(bmpPath);
        if (picture.isNull()) return false;
        bmp.reset();
    }
    const Pixmap pixmap = XCreatePixmap(x, root, rootSize.width(), rootSize.height(), rootAttributes.depth);
    const bool drawn = bmp ? putBmp(x, rootAttributes, pixmap, *file, *bmp)
                           : putImage(x, rootAttributes, pixmap, fitted(picture, rootSize));
    // A refused pixmap (out of memory) or a file that broke off leaves the
    // root as it was; closing the connection normally frees whatever was made.
    if (c.sync() != 0 || !drawn) return false;

    XGrabServer(x);
    const Pixmap old = retainedPixmap(x, root, rootPixmap, esetroot);
    const unsigned long id = pixmap;
    XChangeProperty(x, root, rootPixmap, XA_PIXMAP, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&id), 1);
    XChangeProperty(x, root, esetroot, XA_PIXMAP, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&id), 1);
    XSetWindowBackgroundPixmap(x, root, pixmap);
    XClearWindow(x, root);
    if (old) XKillClient(x, old);
    XUngrabServer(x);
    if (c.sync() != 0) return false;
    XSetCloseDownMode(x, RetainPermanent);
    return true;
}

}  // namespace murvo::platform::wallpaper
