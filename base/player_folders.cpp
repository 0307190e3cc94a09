#include "base/player_folders.h"

#include "base/file_io.h"
#include "base/file_names.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace altavex {
namespace {

namespace fs = std::filesystem;

// The installed layout, seen from the programs' folder (set by the build from its install
// destinations).
#ifndef ALTAVEX_DATA_FROM_PROGRAMS
#define ALTAVEX_DATA_FROM_PROGRAMS "../share/altavex"
#endif
#ifndef ALTAVEX_LIBRARIES_FROM_PROGRAMS
#define ALTAVEX_LIBRARIES_FROM_PROGRAMS "../lib/altavex"
#endif

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool IsFile(const fs::path& file) {
    std::error_code error;
    return fs::is_regular_file(file, error);
}

// An XDG base folder: the variable when it is an absolute path (relative ones are to be ignored),
// else the fallback under the home folder; empty when neither can be had.
fs::path XdgBase(const std::string& variable, const std::string& home, const char* underHome) {
    if (!variable.empty() && fs::path(variable).is_absolute()) return fs::path(variable).lexically_normal();
    if (!home.empty() && fs::path(home).is_absolute()) return (fs::path(home) / underHome).lexically_normal();
    return {};
}

}  // namespace

InstallationLocation LocateInstallation(const std::string& altavexHome, const fs::path& programFolder,
                                        const fs::path& dataFromPrograms,
                                        const std::function<bool(const fs::path&)>& isFile) {
    if (!altavexHome.empty()) return {fs::absolute(altavexHome).lexically_normal(), false};
    if (isFile(programFolder / "support.ini")) return {programFolder, false};
    const fs::path installed = (programFolder / dataFromPrograms).lexically_normal();
    if (isFile(installed / "support.ini")) return {installed, true};
    return {programFolder, false};
}

InstallationLocation LocateInstallation() {
    return LocateInstallation(Variable("ALTAVEX_HOME"), ExecutableDirectory(), ALTAVEX_DATA_FROM_PROGRAMS, IsFile);
}

fs::path InstalledLibrary(const std::string& name) {
    const fs::path programs = ExecutableDirectory();
    if (IsFile(programs / name)) return programs / name;
    return (programs / ALTAVEX_LIBRARIES_FROM_PROGRAMS / name).lexically_normal();
}

PlayerFolders ChoosePlayerFolders(const FolderFacts& facts) {
    if (facts.portableMarker || (facts.writable && !facts.installation.systemWide)) return {};
    const fs::path config = XdgBase(facts.xdgConfigHome, facts.home, ".config");
    const fs::path data = XdgBase(facts.xdgDataHome, facts.home, ".local/share");
    if (config.empty() || data.empty()) return {};
    return {true, config / "altavex", data / "altavex"};
}

PlayerFolders ChoosePlayerFolders(const InstallationLocation& installation) {
    std::string home = Variable("HOME");
    if (home.empty()) {
        if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
            home = entry->pw_dir;
    }
    FolderFacts facts{installation,
                      IsFile(installation.folder / kPortableMarker),
                      ::access(installation.folder.c_str(), W_OK) == 0,
                      Variable("XDG_CONFIG_HOME"),
                      Variable("XDG_DATA_HOME"),
                      home};
    return ChoosePlayerFolders(facts);
}

std::optional<std::string> PreparePlayerFolders(const PlayerFolders& folders, const fs::path& defaults) {
    if (!folders.perPlayer) return std::nullopt;
    for (const fs::path& folder : {folders.settings, folders.data}) {
        // ~/.config and ~/.local/share as the system makes them; our own folder for this user only.
        std::error_code error;
        fs::create_directories(folder.parent_path(), error);
        ::mkdir(folder.c_str(), 0700);
        if (!fs::is_directory(folder, error)) return "the folder " + folder.string() + " cannot be made";
    }
    // First start: the player's settings and bindings begin as the installed ones. A file the
    // player has is never replaced.
    for (const char* name : {"frontkor.ini", "controls.ini"}) {
        const fs::path own = folders.settings / name;
        std::error_code error;
        if (fs::exists(own, error) || error) continue;
        const std::optional<std::string> bytes = ReadFileBytes(NativePath((defaults / name).string()));
        if (bytes && !WriteFileAtomically(own, *bytes)) return own.string() + " cannot be written";
    }
    std::error_code error;
    fs::current_path(folders.data, error);
    if (error) return "cannot work in " + folders.data.string() + ": " + error.message();
    return std::nullopt;
}

}  // namespace altavex
