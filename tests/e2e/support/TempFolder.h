#pragma once

#include <filesystem>
#include <string>

namespace murvo::e2e {

// A fresh folder under the system's temporary folder for one test. It is removed
// when the test passes; it is kept (and its path printed) when the test failed or
// MURVO_E2E_KEEP is set, so that logs and screenshots can be looked at.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "murvo-e2e");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Creates folder (and its parents) with the given mode; throws on failure.
void makeFolder(const std::filesystem::path& folder, std::filesystem::perms mode = std::filesystem::perms::owner_all);

// The whole content of a file; empty when it cannot be read.
std::string readWholeFile(const std::filesystem::path& file);

// Writes text to file, replacing it; throws on failure.
void writeWholeFile(const std::filesystem::path& file, const std::string& text);

}  // namespace murvo::e2e
