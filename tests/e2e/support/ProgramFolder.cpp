#include "ProgramFolder.h"

#include "XSession.h"

#include <QSettings>
#include <QString>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace murvo::e2e {

namespace fs = std::filesystem;

fs::path builtProgramDir() {
    const char* dir = std::getenv("MURVO_PROGRAM_DIR");
    return dir ? fs::path(dir) : fs::path();
}

ProgramFolder::ProgramFolder(const fs::path& folder, const std::string& programName)
    : ProgramFolder(folder, builtProgramDir(), programName) {}

ProgramFolder::ProgramFolder(const fs::path& folder, const fs::path& source, const std::string& programName)
    : root_(folder), programName_(programName) {
    if (source.empty()) throw std::runtime_error("MURVO_PROGRAM_DIR is not set");
    if (!fs::is_regular_file(source / "murvo"))
        throw std::runtime_error("no program at " + (source / "murvo").string());
    makeFolder(root_);
    fs::copy(source, programDir(), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    makeFolder(configHome());
    makeFolder(runtimeDir());
    makeFolder(home());
}

std::optional<std::string> ProgramFolder::settingsBytes() const {
    if (!fs::exists(settingsFile())) return std::nullopt;
    return readWholeFile(settingsFile());
}

std::map<std::string, std::string> ProgramFolder::settings(const std::string& section) const {
    std::map<std::string, std::string> values;
    if (!fs::exists(settingsFile())) return values;
    QSettings file(QString::fromStdString(settingsFile().string()), QSettings::IniFormat);
    file.beginGroup(QString::fromStdString(section));
    for (const QString& key : file.childKeys()) values[key.toStdString()] = file.value(key).toString().toStdString();
    return values;
}

void ProgramFolder::writeSettings(const std::map<std::string, std::string>& values, const std::string& section) const {
    fs::create_directories(settingsFile().parent_path());
    fs::remove(settingsFile());
    QSettings file(QString::fromStdString(settingsFile().string()), QSettings::IniFormat);
    file.beginGroup(QString::fromStdString(section));
    for (const auto& [key, value] : values) file.setValue(QString::fromStdString(key), QString::fromStdString(value));
    file.endGroup();
    file.sync();
    if (file.status() != QSettings::NoError) throw std::runtime_error("cannot write " + settingsFile().string());
}

std::vector<std::string> ProgramFolder::environment() const {
    return {
        "HOME=" + home().string(),
        "XDG_CONFIG_HOME=" + configHome().string(),
        "XDG_RUNTIME_DIR=" + runtimeDir().string(),
        "XDG_CACHE_HOME=" + (home() / ".cache").string(),
        "XDG_DATA_HOME=" + (home() / ".local" / "share").string(),
    };
}

}  // namespace murvo::e2e
