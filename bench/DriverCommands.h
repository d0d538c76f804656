#pragma once

// The commands the benchmark entry point answers, one line each on standard
// input, one line of answer on standard output ("ok ..." or "error <why>").
// Read by the event loop, so that between commands the window lives as it
// does in the program and an idle driver is woken by nothing but its own
// timers.
//
//   change <file>     selects the library entry of that file name in the list
//                     and applies it (the Apply command), then lets the event loop
//                     finish what the change posted (repaints); answers
//                     "ok <total us> <select us> <apply us> <settle us>"
//   memory            "ok <VmRSS KiB> <VmHWM KiB>"
//   usage             "ok <CPU us> <voluntary context switches> <wallpapers
//                     set>" of the whole process so far, threads that have
//                     ended included
//   resetpeak         makes VmHWM the current RSS, for the peak of the next
//                     change; "ok <VmRSS KiB> <VmHWM KiB>" after it
//   refresh <folder>  rebuilds the list from that folder; "ok <us> <entries>"
//   idle <seconds>    the changer's interval set to seconds, the first
//                     picture applied (which starts the changer when seconds
//                     > 0), the window minimised to the notification area;
//                     "ok <changer running 0|1>"
//   quit              unloads the window, which ends the process
//
// On start it sets the title and calendar switches on and answers
// "ready <wallpaper backend> <entries> <surface width>x<height>".

#include "app/MainWindow.h"

#include <QSocketNotifier>
#include <QString>

#include <string>

namespace murvo::bench {

// What the window asked of the desktop wallpaper service.
struct WallpaperCalls {
    long count = 0;     // calls so far
    bool lastOk = false; // the last one set the wallpaper
};

class DriverCommands {
public:
    DriverCommands(app::MainWindow& window, const QString& backend, const WallpaperCalls& calls);

private:
    void readInput();
    std::string handle(const std::string& line);
    std::string change(const QString& file);
    std::string refresh(const QString& folder);
    std::string idle(int seconds);

    app::MainWindow& window_;
    const WallpaperCalls& calls_;
    QSocketNotifier input_;
    std::string buffered_;
};

}  // namespace murvo::bench
