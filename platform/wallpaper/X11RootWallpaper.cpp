#include "platform/wallpaper/X11RootWallpaper.h"

#include <QImage>
#include <QImageReader>

// X11 after Qt: its macros (Bool, Status, None) break Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstdlib>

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

// picture (RGB32, at the pixmap's size) as an image in the root's visual;
// nullptr for visuals without colour masks (palette displays).
XImage* toXImage(Display* x, Visual* visual, int depth, const QImage& picture) {
    if (visual->c_class != TrueColor && visual->c_class != DirectColor) return nullptr;
    XImage* image = XCreateImage(x, visual, depth, ZPixmap, 0, nullptr, picture.width(), picture.height(), 32, 0);
    if (!image) return nullptr;
    image->data = static_cast<char*>(malloc(static_cast<size_t>(image->bytes_per_line) * picture.height()));
    if (!image->data) {
        XDestroyImage(image);
        return nullptr;
    }
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int px = 0; px < picture.width(); ++px) {
            const QRgb c = row[px];
            XPutPixel(image, px, y,
                      channel(qRed(c), visual->red_mask) | channel(qGreen(c), visual->green_mask) |
                          channel(qBlue(c), visual->blue_mask));
        }
    }
    return image;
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

bool X11RootWallpaper::set(const QString& bmpPath) {
    QImage picture;
    if (!bmpPath.isEmpty()) {
        QImageReader reader(bmpPath);
        picture = reader.read();
        if (picture.isNull()) return false;
    }

    Connection c(display_);
    Display* x = c.x();
    if (!x) return false;
    const Window root = DefaultRootWindow(x);
    XWindowAttributes rootAttributes{};
    if (!XGetWindowAttributes(x, root, &rootAttributes)) return false;
    const Atom rootPixmap = XInternAtom(x, "_XROOTPMAP_ID", False);
    const Atom esetroot = XInternAtom(x, "ESETROOT_PMAP_ID", False);

    if (picture.isNull()) {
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

    const QImage sized = fitted(picture, QSize(rootAttributes.width, rootAttributes.height));
    XImage* image = toXImage(x, rootAttributes.visual, rootAttributes.depth, sized);
    if (!image) return false;
    const Pixmap pixmap = XCreatePixmap(x, root, sized.width(), sized.height(), rootAttributes.depth);
    const GC gc = XCreateGC(x, pixmap, 0, nullptr);
    XPutImage(x, pixmap, gc, image, 0, 0, 0, 0, sized.width(), sized.height());
    XFreeGC(x, gc);
    XDestroyImage(image);
    // A refused pixmap (out of memory) leaves the root as it was; closing
    // the connection normally frees whatever was made.
    if (c.sync() != 0) return false;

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
