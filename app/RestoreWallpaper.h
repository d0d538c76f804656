#pragma once

// Bare X forgets its root picture when the session ends, where every desktop
// keeps its wallpaper. After a change shown through the X root, a login
// entry of ours starts the program with --restore-wallpaper at the next
// login, which puts the last compositions back on the root and exits,
// without a window and without the single-instance guard, so it never stands
// in the way of the full program starting beside it.

#include "platform/Application.h"
#include "platform/wallpaper/DesktopWallpaper.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace murvo::app {

// The login entry's name: $XDG_CONFIG_HOME/autostart/murvo-wallpaper.desktop.
inline const QString kRestoreEntryName = QStringLiteral("murvo-wallpaper");
// What the entry starts the program with.
inline const QString kRestoreArgument = QStringLiteral("--restore-wallpaper");

// Sets the X root of $DISPLAY from <program folder>/kelwallpaper.bmp for the
// primary monitor and kelwallpaper-<k>.bmp for the k-th monitor where one of
// that monitor's size exists (the primary's composition stretched where
// not). Returns 0 when the root shows them; otherwise 1, with a one-line
// reason on standard error.
int restoreWallpaperAtLogin(const platform::Application& application);

// A session's wallpaper service that keeps the login entry in step with the
// way each change was shown: a picture shown through the X root writes the
// entry (when it is not already as it should be); the plain colour, or a
// picture a desktop's own service took, removes it. A change that failed
// leaves it as it was.
class LoginRestoringWallpaper final : public platform::DesktopWallpaper {
public:
    // programFile: the program the entry starts.
    LoginRestoringWallpaper(std::unique_ptr<platform::DesktopWallpaper> inner, QString programFile)
        : inner_(std::move(inner)), programFile_(std::move(programFile)) {}

    QString name() const override { return inner_->name(); }
    bool canSet() const override { return inner_->canSet(); }
    QString whyNot() const override { return inner_->whyNot(); }
    bool set(const platform::WallpaperPictures& pictures) override;
    QString shownBy() const override { return inner_->shownBy(); }
    platform::WallpaperFailure failure() const override { return inner_->failure(); }

private:
    void keepEntry(bool wanted);

    std::unique_ptr<platform::DesktopWallpaper> inner_;
    QString programFile_;
};

}  // namespace murvo::app
