#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace murvo::e2e {

// A private copy of the built program folder (the executable `murvo` and its
// Wallpapers/) with fresh XDG_CONFIG_HOME, XDG_RUNTIME_DIR (mode 0700) and HOME
// for the runs of one test, so a run reads and writes nothing outside folder.
class ProgramFolder {
public:
    // Copies $MURVO_PROGRAM_DIR into folder/Murvo (or folder/programName,
    // a name of any bytes); throws when it is unset or holds no executable
    // `murvo`.
    explicit ProgramFolder(const std::filesystem::path& folder, const std::string& programName = "Murvo");
    ProgramFolder(const std::filesystem::path& folder, const std::filesystem::path& source,
                  const std::string& programName = "Murvo");

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path programDir() const { return root_ / programName_; }
    std::filesystem::path executable() const { return programDir() / "murvo"; }
    std::filesystem::path wallpapers() const { return programDir() / "Wallpapers"; }
    std::filesystem::path tempDir() const { return programDir() / "TEMP"; }
    std::filesystem::path configHome() const { return root_ / "config"; }
    std::filesystem::path runtimeDir() const { return root_ / "runtime"; }
    std::filesystem::path home() const { return root_ / "home"; }
    // $XDG_CONFIG_HOME/Murvo/Murvo.ini
    std::filesystem::path settingsFile() const { return configHome() / "Murvo" / "Murvo.ini"; }

    // The settings file's bytes; nothing when it does not exist.
    std::optional<std::string> settingsBytes() const;
    // The keys and values of one section of the settings file, read as the
    // program's settings store reads them; empty when the file is absent.
    std::map<std::string, std::string> settings(const std::string& section = "SetLog") const;
    // Writes the settings file from scratch with these keys in one section.
    void writeSettings(const std::map<std::string, std::string>& values, const std::string& section = "SetLog") const;

    // The variables a run in this folder starts with (XDG_CONFIG_HOME, XDG_RUNTIME_DIR, HOME, ...).
    std::vector<std::string> environment() const;

private:
    std::filesystem::path root_;
    std::string programName_;
};

// The program folder the build laid out ($MURVO_PROGRAM_DIR); empty when unset.
std::filesystem::path builtProgramDir();

}  // namespace murvo::e2e
