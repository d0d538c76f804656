#pragma once

// A stage for button tests: a container window with the services a host
// hands its control, and buttons put on it, each on a host of its own.

#include "HostServices.h"
#include "button/XPButton.h"
#include "platform/host/ControlHost.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

namespace murvo::button::test {

// A 300 x 120 container at (100, 100) in 9-point Arial, with the window
// colour given (the platform's when none is). The services are declared
// first and the container last, so that the buttons go with the container
// while their hosts and services are still there; the button copes with
// any other order too.
class ButtonStage : public HostServices {
public:
    static constexpr QRect kPlace{10, 10, 57, 25};

    explicit ButtonStage(QColor background = {});
    ButtonStage(const ButtonStage&) = delete;
    ButtonStage& operator=(const ButtonStage&) = delete;

    // Every host made from now on is in design mode or not.
    bool designMode = false;

    // Puts the pointer away from the container, then shows it and waits
    // until it is exposed.
    void show();
    // Makes the container the active window and waits for it.
    void activate();

    // A button named name on a new host on container (the stage's when
    // none), neither initialised nor loaded.
    XPButton* make(const QString& name, QWidget* container = nullptr);
    // A new instance (initNewInstance) at geometry, shown with its container.
    XPButton* add(const QString& name, QRect geometry = kPlace, QWidget* container = nullptr);

    // The hosts in the order they were made.
    platform::ControlHost& host(std::size_t index = 0) { return *hosts_.at(index); }
    platform::ControlHost& lastHost() { return *hosts_.back(); }
    std::size_t hostCount() const { return hosts_.size(); }

private:
    std::vector<std::unique_ptr<platform::ControlHost>> hosts_;

public:
    // After the hosts, so that it goes, with its buttons, before them.
    QWidget container;
};

}  // namespace murvo::button::test
