// Where the installation lies and where a player's own files go.
//
// The build lays out an installation with everything in one folder (build/install): the programs,
// the data, and the settings, bindings, log and recordings written beside them. Installed
// system-wide (programs in games/, libraries in lib/altavex/, data in share/altavex/, a read-only
// tree shared by every player), the installation is never written: each player's settings and
// bindings live in the XDG configuration folder, their recordings and log in the XDG data folder,
// which is then the working directory of the front end and of the game.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace altavex {

// The installation folder (support.ini, res/, missions/ ...) and how it was found.
struct InstallationLocation {
    std::filesystem::path folder;
    // Found through the installed layout (the data folder beside the programs' folder), not beside
    // the program nor named by ALTAVEX_HOME.
    bool systemWide = false;
};

// ALTAVEX_HOME when it is set and not empty; else the programs' folder when it holds support.ini;
// else the installed data folder seen from the programs' folder (`dataFromPrograms`, relative)
// when that holds one; else the programs' folder, where the missing support.ini is reported.
InstallationLocation LocateInstallation(const std::string& altavexHome, const std::filesystem::path& programFolder,
                                        const std::filesystem::path& dataFromPrograms,
                                        const std::function<bool(const std::filesystem::path&)>& isFile);
// The same for this process: its environment and the folder of its program.
InstallationLocation LocateInstallation();

// Where the installed layout puts the libraries (the movie decoder module) seen from the programs:
// beside the program when `name` is there, else in the installed library folder.
std::filesystem::path InstalledLibrary(const std::string& name);

// What the choice of the player's folders rests on.
struct FolderFacts {
    InstallationLocation installation;
    bool portableMarker = false;                   // the installation folder holds a file named "portable"
    bool writable = false;                         // the installation folder can be written by this user
    std::string xdgConfigHome, xdgDataHome, home;  // the variables as the environment has them
};

struct PlayerFolders {
    // False: every file stays where the installation puts it (frontkor.ini and controls.ini in
    // the front-end folder, the log and the recordings in the working directory the program was
    // started in), exactly as in the build's own installation.
    bool perPlayer = false;
    std::filesystem::path settings;  // frontkor.ini and controls.ini
    std::filesystem::path data;      // the working directory: recordings and the log
};

// Portable when the installation holds a "portable" file, or when it is laid out in one folder
// and this user may write it. Otherwise each player gets $XDG_CONFIG_HOME/altavex and
// $XDG_DATA_HOME/altavex (~/.config and ~/.local/share when unset or not absolute, as the XDG
// rules say). Without any absolute base the installation's own folders stay in use.
PlayerFolders ChoosePlayerFolders(const FolderFacts& facts);

// The facts of this process (environment, file system) and the choice made on them.
PlayerFolders ChoosePlayerFolders(const InstallationLocation& installation);

// Makes the player's folders (new ones only the user may enter), copies the installed
// frontkor.ini and controls.ini from `defaults` into the settings folder where the player has
// none yet, and makes the data folder the working directory. Nothing for portable folders. What
// went wrong, if anything.
std::optional<std::string> PreparePlayerFolders(const PlayerFolders& folders, const std::filesystem::path& defaults);

// The name of the file that keeps an installation portable.
inline constexpr const char* kPortableMarker = "portable";

}  // namespace altavex
