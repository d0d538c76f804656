// The commands of the buttons that belong to no other part of the window:
// OK, display properties, web search, web page, quick help.

#include "frmMain.h"

#include "platform/Programs.h"
#include "shell/ShellTexts.h"

namespace murvo::app {

void frmMain::wireAuxCommands() {
    controls.XPButton1->onClick = [this] { XPButton1_Click(); };
    controls.XPButton2->onClick = [this] { XPButton2_Click(); };
    controls.XPButton7->onClick = [this] { XPButton7_Click(); };
    controls.XPButton8->onClick = [this] { XPButton8_Click(); };
    controls.XPButton9->onClick = [this] { XPButton9_Click(); };
    controls.LbBR->onClick = [this] { LbBR_Click(); };
}

void frmMain::XPButton1_Click() {
    // XPButton3 doubles as the mark of work not yet applied: List1_Click and Text1_Change enable
    // it, and XPButton3_Click disables it. With an entry selected, a second confirmation therefore
    // skips the apply and goes straight to Immin_Click, the handler that the Immin image also
    // runs.
    if (controls.XPButton3->isEnabled()) XPButton3_Click();
    Immin_Click();
}

void frmMain::XPButton2_Click() {
    // Form_Load put the window on top of the others, where it would cover the settings window
    // about to open, so this comes before the start.
    SetAlwaysOnTopMode(this, false);
    // A missing program starter and a failed start end in the same message.
    if (!services_.programs || !services_.programs->start(platform::kDisplayPropertiesCommand, 2))
        services_.messageBox.show(shell::displayPropertiesFailure(), platform::mb::OkOnly,
                                  services_.application.Title, this);
}

void frmMain::XPButton7_Click() {
    // Without a program starter the click does nothing.
    if (services_.programs) services_.programs->open(shell::wallpaperSearchAddress());
}

void frmMain::XPButton8_Click() {
    if (services_.programs) services_.programs->open(shell::homePageAddress());
}

void frmMain::XPButton9_Click() {
    services_.messageBox.show(shell::quickHelpText(), platform::mb::OkOnly | platform::mb::Information,
                              shell::quickHelpCaption(services_.application.Title), this);
}

void frmMain::LbBR_Click() {
    if (services_.programs) services_.programs->open(shell::homePageAddress());
}

}  // namespace murvo::app
