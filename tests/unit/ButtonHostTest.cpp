// The control host: saved-settings bags with keys in any letter case, the
// stored description of a window, pointer codes and images, access keys and
// the container's ambient values.
#include "HostServices.h"
#include "platform/host/ControlHost.h"
#include "platform/host/PropertyBag.h"
#include "platform/host/StoredDescription.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace platform = murvo::platform;
namespace gdi = murvo::platform::gdi;

namespace {

// The third argument of write is the default and decides whether the key is kept: CapAlign 0
// differs from 2 and is stored, Shape 0 equals 0 and is not. A reader has to pass the same default
// as the writer, or a key that was left out comes back as another value.
TEST(PropertyBag, KeysMatchInAnyCaseAndDefaultsAreLeftOut) {
    platform::PropertyBag bag;
    bag.write<int>("CapAlign", 0, 2);
    bag.write<int>("Shape", 0, 0);
    bag.write<QString>("Caption", "OK", "");
    EXPECT_EQ(bag.keys(), (QStringList{"CapAlign", "Caption"}));
    // The default passed here is 2, so a result of 0 can only come from the stored entry, found
    // despite the different case.
    EXPECT_EQ(bag.read<int>("capalign", 2), 0);
    EXPECT_EQ(bag.read<int>("SHAPE", 7), 7) << "a key left out reads as the default given";
    // Writing the default again removes the earlier value.
    bag.write<int>("capALIGN", 2, 2);
    EXPECT_FALSE(bag.contains("CapAlign"));
    // A value that does not convert reads as the default.
    bag.setValue("Font", QVariant::fromValue(QFont("Arial")));
    EXPECT_EQ(bag.read<int>("Font", 5), 5);
    // Numbers of any width read back as the type asked for; colour codes keep their top bit.
    bag.setValue("cBack", QVariant::fromValue(qint64(0x8000000F)));
    EXPECT_EQ(bag.read<gdi::Colour>("cback", 0), 0x8000000Fu);
}

TEST(StoredDescription, ReadsValuesFontsAndPictures) {
    QTemporaryDir dir;
    QFile xpm(dir.filePath("p.xpm"));
    ASSERT_TRUE(xpm.open(QIODevice::WriteOnly));
    xpm.write("/* XPM */\nstatic char *p[] = {\n\"1 1 1 1 0 0\",\n\"# c #000000\",\n\"#\"};\n");
    xpm.close();
    QFile json(dir.filePath("form.json"));
    ASSERT_TRUE(json.open(QIODevice::WriteOnly));
    json.write(R"({"controls": {"B1": {"Caption": "确 定", "Enabled": false, "cBack": 2147483663,
        "Font": {"font": {"name": "Arial", "size": 9, "weight": 700, "italic": true, "charset": 134}},
        "mIcon": {"picture": "p.xpm"}, "Image": {"picture": "missing.bmp"}},
        "B2": {"mIcon": {"picture": "p.xpm"}}}})");
    json.close();
    const auto controls = platform::readStoredDescription(json.fileName());
    ASSERT_EQ(controls.size(), 2);
    const platform::PropertyBag& b = controls["B1"];
    EXPECT_EQ(b.read<QString>("Caption", ""), QString::fromUtf8("确 定"));
    EXPECT_FALSE(b.read<bool>("Enabled", true));
    EXPECT_EQ(b.read<gdi::Colour>("cBack", 0), 0x8000000Fu);
    const QFont font = b.read<QFont>("Font", QFont());
    EXPECT_EQ(font.family(), "Arial");
    EXPECT_EQ(font.pointSizeF(), 9.0);
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_TRUE(font.italic());
    const gdi::Picture icon = b.read<gdi::Picture>("mIcon", {});
    EXPECT_EQ(icon.kind(), gdi::Picture::Kind::Cursor);
    // The window's buttons all name the hand pointer: read once, shared.
    EXPECT_TRUE(controls["B2"].read<gdi::Picture>("mIcon", {}) == icon);
    EXPECT_TRUE(b.contains("Image"));
    EXPECT_TRUE(b.read<gdi::Picture>("Image", {}).isNone());

    EXPECT_TRUE(platform::readStoredDescription(dir.filePath("none.json")).isEmpty());
}

// A host serving a plain widget on a container.
struct HostFixture : murvo::button::test::HostServices {
    QWidget container;
    QWidget* control = new QWidget(&container);
    platform::ControlHost host{&container, "XPButton1", messages, screen, colours};
    HostFixture() { host.attach(control); }
};

// All cases run on one host, in order. The two refused codes expect the size-all shape because 15
// was the last code accepted before them, so moving a row changes what the later ones must expect.
TEST(ControlHost, PointerCodesAndImages) {
    HostFixture f;
    struct Case {
        const char* label;
        int code;
        bool accepted;
        Qt::CursorShape shape;
    };
    const Case cases[] = {
        {"arrow", 1, true, Qt::ArrowCursor},       {"I-beam", 3, true, Qt::IBeamCursor},
        {"hourglass", 11, true, Qt::WaitCursor},   {"size all", 15, true, Qt::SizeAllCursor},
        {"16 is no pointer", 16, false, Qt::SizeAllCursor}, {"-1 either", -1, false, Qt::SizeAllCursor},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f.host.setMousePointer(c.code), c.accepted) << c.label;
        EXPECT_EQ(f.control->cursor().shape(), c.shape) << c.label;
    }
    EXPECT_EQ(f.host.mousePointer(), 15) << "a refused code keeps the old one";

    QString error;
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::black);
    // A bitmap is refused as a mouse icon: the call returns false, fills in the error text and
    // leaves the icon empty. The same image passed as a cursor is accepted below.
    EXPECT_FALSE(f.host.setMouseIcon(gdi::Picture::fromImage(image, gdi::Picture::Kind::Bitmap), &error));
    EXPECT_EQ(error, "Invalid picture");
    EXPECT_TRUE(f.host.mouseIcon().isNone());
    const gdi::Picture hand = gdi::Picture::fromImage(image, gdi::Picture::Kind::Cursor, QPoint(1, 2));
    EXPECT_TRUE(f.host.setMouseIcon(hand, &error));
    // The icon is set before the custom code selects it. The hot spot 1, 2 shows that the
    // control's cursor is built from that picture.
    EXPECT_TRUE(f.host.setMousePointer(platform::kCustomPointer));
    EXPECT_EQ(f.control->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(f.control->cursor().hotSpot(), QPoint(1, 2));
    EXPECT_EQ(f.host.mouseIcon(), hand);
}

TEST(ControlHost, AmbientValuesAndTheirChanges) {
    HostFixture f;
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(1, 2, 3));
    // The palette changes after the host was built, so the host must not hold on to a colour taken
    // at construction.
    f.container.setPalette(palette);
    EXPECT_EQ(f.host.backColour(), gdi::rgb(1, 2, 3));
    QStringList told;
    f.host.onHostPropertyChanged = [&told](const QString& name) { told << name; };
    // From here the explicit colour replaces the container's, and it is handed back as the code
    // given, with its top bit, not resolved to an RGB value.
    f.host.setBackColour(0x8000000F);
    EXPECT_EQ(f.host.backColour(), 0x8000000Fu);
    f.host.setDisplayAsDefault(true);
    // Setting the value it already has is not announced, which is why DisplayAsDefault appears
    // only once in the list.
    f.host.setDisplayAsDefault(true);
    EXPECT_EQ(told, (QStringList{"BackColor", "DisplayAsDefault"}));
    // Unlike the ambient values, changed keys are recorded on each call, duplicates included and
    // in order.
    f.host.propertyChanged("cFHover");
    f.host.propertyChanged("cFHover");
    EXPECT_EQ(f.host.changedKeys(), (QStringList{"cFHover", "cFHover"}));
}

TEST(ControlHost, AltAndTheAccessKeyReachTheControl) {
    HostFixture f;
    QList<int> pressed;
    f.host.onAccessKey = [&pressed](int key) { pressed << key; };
    f.host.setAccessKeys("C");
    f.container.show();
    f.container.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.container));
    // The keys are sent to the container and not to the control, so the host has to pick them up
    // there and hand them on. Alt+D is not among the access keys and is dropped; Alt+C arrives as
    // the character code 'C', 67.
    QTest::keyClick(&f.container, Qt::Key_C, Qt::AltModifier);
    QTest::keyClick(&f.container, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(pressed, (QList<int>{'C'}));
    f.host.setAccessKeys("");
    QTest::keyClick(&f.container, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(pressed.size(), 1) << "a cleared key no longer reaches the control";
}

TEST(ControlHost, AFocusedDefaultCapableControlIsTheDefault) {
    HostFixture f;
    f.control->setFocusPolicy(Qt::StrongFocus);
    auto* other = new QWidget(&f.container);
    other->setFocusPolicy(Qt::StrongFocus);
    QStringList changes;
    f.host.onHostPropertyChanged = [&changes](const QString& name) { changes << name; };
    QList<int> keys;
    f.host.onAccessKey = [&keys](int key) { keys << key; };
    f.container.show();
    f.container.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.container));

    // Not default-capable: the focus changes nothing and Enter reaches the control.
    f.control->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(f.host.displayAsDefault());
    QTest::keyClick(f.control, Qt::Key_Return);
    EXPECT_TRUE(keys.isEmpty());

    // Becoming default-capable takes effect at once, without waiting for the next focus event.
    f.host.setDefaultCapable(true);
    EXPECT_TRUE(f.host.displayAsDefault()) << "it holds the focus already";
    // Key_Return is the main key and Key_Enter the one on the keypad; both arrive as 13.
    QTest::keyClick(f.control, Qt::Key_Return);
    QTest::keyClick(f.control, Qt::Key_Enter);
    EXPECT_EQ(keys, (QList<int>{13, 13})) << "Enter on the default is its access key 13";
    other->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(f.host.displayAsDefault());
    QTest::keyClick(other, Qt::Key_Return);
    EXPECT_EQ(keys.size(), 2);
    f.control->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(f.host.displayAsDefault());
    // Three announcements: gained on becoming capable, lost to the other widget, gained again by
    // the mouse. The first focus change is not among them, as the control was not default-capable
    // then.
    EXPECT_EQ(changes, (QStringList{"DisplayAsDefault", "DisplayAsDefault", "DisplayAsDefault"}));

    // The window losing its activation keeps the focus where it was.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(f.control, &away);
    EXPECT_TRUE(f.host.displayAsDefault());
}

// The default look follows the window's focus across a deactivation: kept when
// the focus stays, given up when the focus moved on while the window was
// inactive (a dialog's command does so before the window is active again).
TEST(ControlHost, TheDefaultLookFollowsFocusMovedWhileTheWindowWasInactive) {
    const struct Case {
        const char* label;
        bool moveFocusAway;
        bool displaysAsDefault;
    } cases[] = {
        {"the focus stays: still the default", false, true},
        {"the focus moved on: no longer the default", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh window for each case, as focus and activation would otherwise carry over.
        HostFixture f;
        f.control->setFocusPolicy(Qt::StrongFocus);
        auto* other = new QWidget(&f.container);
        other->setFocusPolicy(Qt::StrongFocus);
        f.host.setDefaultCapable(true);
        f.container.show();
        f.container.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f.container));
        f.control->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(f.host.displayAsDefault());

        QWidget dialog;  // stands in for the dialog that takes the activation
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_TRUE(f.host.displayAsDefault()) << "only the activation left";
        // In an inactive window Qt only remembers the new focus widget and delivers the focus when
        // the window is activated again. The control gets no second FocusOut at this point, so the
        // host has to look at the focus again on reactivation.
        if (c.moveFocusAway) other->setFocus(Qt::OtherFocusReason);
        dialog.hide();
        f.container.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f.container));
        EXPECT_EQ(f.host.displayAsDefault(), c.displaysAsDefault);
        EXPECT_EQ(f.control->hasFocus(), c.displaysAsDefault);
    }
}

// A host that goes tells the control it still serves, once; a control that
// detached, or went, hears nothing.
TEST(ControlHost, GoingItDetachesItsControl) {
    struct Case {
        const char* label;
        std::function<void(HostFixture&)> before;
        int told;
    };
    const Case cases[] = {
        {"attached", [](HostFixture&) {}, 1},
        {"detached", [](HostFixture& f) { f.host.attach(nullptr); }, 0},
        {"the control went first", [](HostFixture& f) { delete f.control; }, 0},
    };
    for (const Case& c : cases) {
        // The counter lives outside the inner block because the callback writes to it while the
        // fixture is being destroyed.
        int told = 0;
        {
            HostFixture f;
            f.host.onDetached = [&told] { ++told; };
            // Attaching nullptr is the explicit way to detach and must itself stay silent.
            // Deleting the control also takes it out of the container's children, so the container
            // does not delete it again.
            c.before(f);
        }
        EXPECT_EQ(told, c.told) << c.label;
    }
}

}  // namespace
