#pragma once

#include <filesystem>
#include <string>

namespace murvo::testing {

// A fresh folder under the system's temporary folder, removed with everything
// in it at the end unless it was kept (to look at its logs afterwards).
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "murvo-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void keep() { kept_ = true; }
    bool kept() const { return kept_; }

private:
    std::filesystem::path path_;
    bool kept_ = false;
};

// Creates folder (and its parents) with the given mode; throws on failure.
void makeFolder(const std::filesystem::path& folder, std::filesystem::perms mode = std::filesystem::perms::owner_all);

// The whole content of a file; empty when it cannot be read.
std::string readWholeFile(const std::filesystem::path& file);

// Writes text to file, replacing it; throws on failure.
void writeWholeFile(const std::filesystem::path& file, const std::string& text);

}  // namespace murvo::testing
