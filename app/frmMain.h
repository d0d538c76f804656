#pragma once

// The main window: owns the controls, the file-name table, the changer's
// state and the option flags for as long as it is loaded. Its handlers are
// named after the control and the event; the other folders supply the
// pieces it calls.

#include "Settings.h"
#include "compose/CompositionSurface.h"
#include "library/WallpaperList.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/HelpFile.h"
#include "platform/MessageBox.h"
#include "platform/NotificationArea.h"
#include "platform/Programs.h"
#include "platform/OpenFileDialog.h"
#include "platform/Random.h"
#include "platform/Screen.h"
#include "platform/SettingsStore.h"
#include "scheduler/ChangeState.h"
#include "shell/FramePainting.h"
#include "shell/MainControls.h"
#include "shell/TitleButton.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

namespace murvo::app {

// The platform services the window runs on: the real ones in the program,
// doubles in tests.
struct Services {
    platform::Application application;
    platform::Screen& screen;
    platform::SettingsStore& store;
    platform::Clock& clock;
    platform::RandomSource& random;
    platform::MessageBox& messageBox;
    // True when another instance of this program already runs.
    std::function<bool()> previousInstance;
    // Ends the process after the window has been unloaded.
    std::function<void()> endProcess;
    // Makes the file at the path the desktop wallpaper; the empty path means
    // no wallpaper.
    std::function<void(const QString&)> setDesktopWallpaper;
    // The open-file dialog of the add command; without one adding does nothing.
    platform::OpenFileDialog* openFileDialog = nullptr;
    // The notification area; without one minimising goes to the taskbar.
    platform::NotificationArea* tray = nullptr;
    // Other programs and web addresses; without it nothing starts or opens.
    platform::Programs* programs = nullptr;
};

class frmMain final : public QWidget {
public:
    explicit frmMain(Services services);

    // The single-instance guard. False when another instance runs: the notice
    // has been shown and the caller ends the process without loading.
    bool Form_Initialize();
    // The start-up sequence.
    void Form_Load();
    // Unloads the window, whatever the cause (close command, window manager,
    // end of session): the shut-down sequence runs once, then the process ends.
    void unload();
    bool unloaded() const { return unloaded_; }

    // Process-wide values set during start-up.
    QString AppPath;
    QString ExePath;
    int WindowX = 0;  // twips
    int WindowY = 0;  // twips

    scheduler::ChangeState change;
    // The list position read at start-up, held until the list is restored.
    int restoredIndex = 0;

    // Option flags: 1 draws the title text, the calendar; 1 applies and
    // minimises at the end of start-up.
    int TitleTextOn = 0;
    int CalendarOn = 0;
    std::int16_t AutoRunFlag = 0;

    library::WallpaperList wallpapers;
    compose::CompositionSurface Pic1;

    // Composes the selected entry on Pic1 and shows it in the preview.
    void List1_Click();
    void List1_DblClick();
    void Text1_Change();
    // The month calendar of today on Pic1.
    void StampCalendar();
    // The Apply command.
    void XPButton3_Click();
    // A few seconds after an Apply, with nothing composed since, Pic1's
    // pixels are let go (the wallpaper file holds them) and the heap's free
    // pages handed back: between changes the program holds no screen of
    // pixels. Run by letGoTimer.
    void letGoOfComposition();
    QTimer letGoTimer;
    // The OK command: applies what is pending, then minimises.
    void XPButton1_Click();
    // The minimise command: to the notification area.
    void Immin_Click();
    // The close command: asks whether to end or to minimise.
    void Imclose_Click();
    // A mouse event on the notification-area icon; a left-button release
    // brings the window back.
    void trayIcon_MouseMove(int event);
    // Display properties, web search, web page, quick help, status line.
    void XPButton2_Click();
    void XPButton7_Click();
    void XPButton8_Click();
    void XPButton9_Click();
    void LbBR_Click();

    // Keeps hWnd above all other windows, or not.
    void SetAlwaysOnTopMode(QWidget* hWnd, bool onTop);
    // Cuts the window to its rounded outline.
    void RMe();

    // The changer: interval and order chosen, one tick, Reset.
    void Combo2_Click();
    void Combo3_Click();
    void Timer1_Timer();
    void XPButton6_Click();

    // The library commands: add a picture, delete the selected one.
    void XPButton4_Click();
    void XPButton5_Click();

    // The option switches.
    void Check2_Click();
    void Check3_Click();
    void Check4_Click();

    shell::MainControls controls;
    platform::Timer Timer1;

    const Services& services() const { return services_; }

    // The working folder and the help file.
    QString tempFolder() const { return AppPath + QStringLiteral("/TEMP"); }
    QString helpFilePath() const { return AppPath + QStringLiteral("/help.chm"); }
    QString libraryFolder() const { return AppPath + QStringLiteral("/Wallpapers"); }
    QString wallpaperFile() const { return AppPath + QStringLiteral("/kelwallpaper.bmp"); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void wireComposition();
    void wireScheduler();
    void wireOptionSwitches();
    void wireFrame();
    void wireTray();
    void wireAuxCommands();
    void resetTitleButtons();
    void wireLibraryCommands();
    void fillChangerChoices();
    void readOptionSwitches();
    void saveSwitchOnRelease(platform::CheckBox& box, const SettingKey& key, const platform::MouseUpArgs& at);
    void Form_Resize();
    void Form_Unload();
    void placeWindow();

    Services services_;
    Settings settings_;
    // The frame: its art, the back buffer the window repaints from, and the
    // looks of the two title-bar image buttons.
    shell::FrameArt art_;
    QImage backBuffer_;
    shell::TitleButton minLook_;
    shell::TitleButton closeLook_;
    std::array<QImage, 2> minPictures_;    // hover, pressed
    std::array<QImage, 2> closePictures_;  // hover, pressed
    platform::HelpFile help_;
    bool unloaded_ = false;
};

// Runs one start-up or shut-down step; a step that fails (throws) is skipped
// without a message and the sequence goes on.
void guardedStep(const std::function<void()>& step);

}  // namespace murvo::app
