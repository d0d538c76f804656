#pragma once

// The commands of the buttons that belong to no flow of their own: OK,
// display properties, web search, home page, quick help and the status line.

#include "MainControls.h"
#include "TrayFlow.h"
#include "WindowFrame.h"
#include "compose/Composer.h"
#include "platform/MessageBox.h"
#include "platform/Programs.h"

#include <QString>
#include <QWidget>

namespace murvo::shell {

class WindowCommands {
public:
    // Takes over the buttons' and the status line's click handlers. programs
    // may be null: nothing then starts or opens.
    WindowCommands(QWidget& window, const MainControls& controls, compose::Composer& composer, TrayFlow& tray,
                   WindowFrame& frame, platform::Programs* programs, platform::MessageBox& messages, QString title);

    // OK: applies what is pending, then minimises.
    void confirm();
    void openDisplayProperties();
    void searchWallpapers();
    void openHomePage();
    void showQuickHelp();

private:
    QWidget& window_;
    const MainControls& controls_;
    compose::Composer& composer_;
    TrayFlow& tray_;
    WindowFrame& frame_;
    platform::Programs* programs_;
    platform::MessageBox& messages_;
    QString title_;
};

}  // namespace murvo::shell
