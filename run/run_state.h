// The run's state: what the front end read and chose at start-up and what the screens change
// while it runs. A plain struct, made once by the front end and handed to whatever needs it.
#pragma once

#include "run/controls_file.h"
#include "run/display_devices.h"
#include "run/front_end_log.h"
#include "run/settings.h"
#include "run/text_table.h"
#include "base/file_lock.h"
#include "base/player_folders.h"
#include "support/records/launch_codes.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace altavex {

// The names of the 17 fields of the support library's music device table; an empty name is no
// device.
using MusicDeviceTable = std::array<std::string, 17>;

struct FrontEndPaths {
    std::string frontEndDir;  // frontkor.ini, controls.ini, res\ sounds and pictures, missions\ .
    std::string secondPath;
    std::string dataDir;  // maps\, movies\, subtitles\ .
    std::string fourthPath;
};

struct RunState {
    std::string commandLine;
    FrontSettings settings;
    TextTable texts;
    FrontEndPaths paths;
    std::string version;
    DisplayDeviceTable displays;
    ControlTable controls;
    LaunchCodeTable launchCodes{};
    std::int32_t savedWaveVolume = 0;
    std::int32_t savedDisplayMode = 0;
    bool fullScreen = true;
    bool musicDevicesAvailable = false;
    // The music (MIDI output) devices listed at start-up.
    MusicDeviceTable musicDeviceNames;
    bool soundDevicesAvailable = false;
    // Sound device option and music device index, handed to the game with every launch.
    std::int32_t soundDeviceOption = 0;
    std::int32_t musicDeviceIndex = 0;
    // Where this player's settings, bindings, log and recordings go (base/player_folders.h).
    PlayerFolders folders;
    FrontEndLog log;
    // Held while the front end runs, so that a second one on the same installation stays out.
    FileLock installationLock;
    // Set once the settings and bindings are loaded: before, there is nothing the exit routine
    // could rightly save, and an ending request writes nothing.
    bool startupFinished = false;

    // The folder of frontkor.ini and controls.ini: FrontEndDir, or the player's own settings folder
    // when the installation is shared.
    std::string SettingsDir() const { return folders.perPlayer ? folders.settings.string() : paths.frontEndDir; }
    // frontkor.ini in SettingsDir(), as ReadSetting and WriteSetting take it.
    std::string SettingsFile() const { return SettingsDir() + "\\frontkor.ini"; }
    // The copy the entry routine reads its three start-up keys from: the working directory's, which
    // in a shared installation is the player's own (the working directory then holds only the log
    // and the recordings).
    std::string StartupSettingsFile() const { return folders.perPlayer ? SettingsFile() : "frontkor.ini"; }
    // controls.ini in SettingsDir(): read at start-up and written back to the same file.
    std::string ControlsFile() const { return SettingsDir() + "\\controls.ini"; }
    // Writes a log line when logging is on in the settings.
    void Log(std::string_view line) {
        if (settings.log) log.WriteLog(line);
    }
    // WriteSetting into SettingsFile(); a write that did not take effect is logged, and the front
    // end goes on without the value kept, as it always did.
    bool SaveSetting(std::string_view section, std::string_view key, std::string_view value) {
        if (WriteSetting(SettingsFile(), section, key, value)) return true;
        LogUnsavedSetting("[" + std::string(section) + "] " + std::string(key));
        return false;
    }
    // "<dir>\frontkor.ini: [network] name not written"
    void LogUnsavedSetting(std::string_view what) { Log(SettingsFile() + ": " + std::string(what) + " not written"); }
};

}  // namespace altavex
