#include "WindowCommands.h"

#include "ShellTexts.h"

namespace murvo::shell {

WindowCommands::WindowCommands(QWidget& window, const MainControls& controls, compose::Composer& composer,
                               TrayFlow& tray, WindowFrame& frame, platform::Programs* programs,
                               platform::MessageBox& messages, QString title)
    : window_(window),
      controls_(controls),
      composer_(composer),
      tray_(tray),
      frame_(frame),
      programs_(programs),
      messages_(messages),
      title_(std::move(title)) {
    controls_.okButton->onClick = [this] { confirm(); };
    controls_.displayPropertiesButton->onClick = [this] { openDisplayProperties(); };
    controls_.webSearchButton->onClick = [this] { searchWallpapers(); };
    controls_.homePageButton->onClick = [this] { openHomePage(); };
    controls_.quickHelpButton->onClick = [this] { showQuickHelp(); };
    controls_.statusLine->onClick = [this] { openHomePage(); };
}

void WindowCommands::confirm() {
    if (controls_.applyButton->isEnabled()) composer_.apply();
    tray_.minimise();
}

void WindowCommands::openDisplayProperties() {
    frame_.keepOnTop(false);
    if (!programs_ || !programs_->start(platform::kDisplayPropertiesCommand, 2))
        messages_.show(displayPropertiesFailure(), platform::mb::OkOnly, title_, &window_);
}

void WindowCommands::searchWallpapers() {
    if (programs_) programs_->open(wallpaperSearchAddress());
}

void WindowCommands::openHomePage() {
    if (programs_) programs_->open(homePageAddress());
}

void WindowCommands::showQuickHelp() {
    messages_.show(quickHelpText(), platform::mb::OkOnly | platform::mb::Information, quickHelpCaption(title_),
                   &window_);
}

}  // namespace murvo::shell
