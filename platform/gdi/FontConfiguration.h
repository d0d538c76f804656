#pragma once

// The desktop's font configuration read ahead of the toolkit's first text.

#include <thread>

namespace murvo::platform::gdi {

// Reads the font configuration (fontconfig's files and caches, about 10 ms)
// on a thread of its own from construction, so that it overlaps the start of
// the toolkit instead of delaying the first text measured. The configuration
// is the process-wide one fontconfig keeps, so the toolkit then finds it
// loaded. Nothing is done when the toolkit does not use fontconfig.
class FontConfigurationReader {
public:
    FontConfigurationReader();
    ~FontConfigurationReader() { wait(); }
    FontConfigurationReader(const FontConfigurationReader&) = delete;
    FontConfigurationReader& operator=(const FontConfigurationReader&) = delete;

    // Waits until the configuration has been read; returns at once when it
    // has been, or when nothing was started. Call it before the first text
    // is measured, or the toolkit reads a second copy at the same time.
    void wait();

    // Whether a reading thread was started (fontconfig is in the process).
    bool started() const { return started_; }

private:
    std::thread thread_;
    bool started_ = false;
};

}  // namespace murvo::platform::gdi
