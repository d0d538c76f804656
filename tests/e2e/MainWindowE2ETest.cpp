// The main window as the screen shows it under a real X server and window manager.
#include "E2ETest.h"
#include "MurvoE2E.h"

#include <filesystem>

namespace murvo::e2e {
namespace {

namespace fs = std::filesystem;

class MainWindowE2ETest : public E2ETest {};

int nonWhitePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, y) & 0xffffff) != 0xffffff;
    return count;
}

TEST_F(MainWindowE2ETest, OpensCentredOnAnEmptyStoreAndDrawsItsControls) {
    ProgramRun run = start();
    const auto mainWindow = waitForMainWindow(session, run.pid());
    ASSERT_TRUE(mainWindow);
    // 11182 and 5505 twips at 15 twips per pixel, rounded half to even.
    EXPECT_EQ(windowGeometry(session, *mainWindow), (Rect{745, 367, mainWindowWidth, mainWindowHeight}));

    // The window is drawn once its controls are published; wait for both.
    ASSERT_TRUE(waitForAccessibleWindow(session, run.pid(), mainWindowCaption));
    QImage shot;
    EXPECT_TRUE(waitUntil(
        [&] {
            shot = grabWindow(session, *mainWindow);
            return !shot.isNull() && nonWhitePixels(shot) > shot.width() * shot.height() / 20;
        },
        5s))
        << "the window shows (almost) nothing but white";

    const fs::path saved = saveScreenshot(session, shot, "main-window");
    ASSERT_FALSE(saved.empty());
    saveScreenshot(session, grabRoot(session), "screen");
    // A copy outside the test's folder, kept for people to look at.
    const fs::path screens = "/tmp/murvo-e2e-screens";
    std::error_code error;
    fs::create_directories(screens, error);
    fs::copy_file(saved, screens / "main-window.png", fs::copy_options::overwrite_existing, error);
    EXPECT_FALSE(error) << error.message();
}

}  // namespace
}  // namespace murvo::e2e
