/*
 * Builds the widgets a button test works on. make() creates a host on the stage's container, or on
 * the widget passed in, and a button on that host; add() goes on to initialise, place and show it.
 */
#include "ButtonStage.h"

#include "ButtonPixels.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace murvo::button::test {

ButtonStage::ButtonStage(QColor background) {
    container.setGeometry(100, 100, 300, 120);
    QFont font("Arial");
    font.setPointSize(9);
    container.setFont(font);
    // A default QColor is invalid, which leaves the palette alone.
    if (background.isValid()) {
        QPalette palette;
        palette.setColor(QPalette::Window, background);
        container.setPalette(palette);
        container.setAutoFillBackground(true);
    }
}

void ButtonStage::show() {
    pointAway();
    container.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&container));
}

void ButtonStage::activate() {
    container.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&container));
}

XPButton* ButtonStage::make(const QString& name, QWidget* on) {
    // Held by pointer, so a reference to a host stays good when the vector grows.
    hosts_.push_back(std::make_unique<platform::ControlHost>(on ? on : &container, name, messages, screen, colours));
    hosts_.back()->setDesignMode(designMode);
    return new XPButton(*hosts_.back());
}

XPButton* ButtonStage::add(const QString& name, QRect geometry, QWidget* on) {
    XPButton* b = make(name, on);
    b->initNewInstance();
    b->setGeometry(geometry);
    b->show();
    QApplication::processEvents();
    return b;
}

}  // namespace murvo::button::test
