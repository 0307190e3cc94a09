// The settings file frontkor.ini: reading and writing single keys, the start-up keys loaded into
// FrontSettings, and the keys saved on exit.
#pragma once

#include "base/canvas_placement.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace altavex {

// Every start-up key of frontkor.ini, as loaded when the front end starts. Screens change fields
// in memory and write single keys themselves.
struct FrontSettings {
    std::int16_t soundvolume = 0;  // 0 to 9
    std::int16_t musicvolume = 0;  // 0 to 9
    std::int16_t clouddetail = 0;  // 0 to 4
    std::string exePath;
    std::string exeFile = "korvane.exe";
    std::string resourcePath;
    std::string resourceFile = "korvane";
    bool fullscreen = false;
    std::string name = "Player";
    std::int16_t colour = 0;
    std::int16_t nationality = 0;
    std::int16_t dedicatedserver = 0;
    bool record = false;
    std::string lastfile = "record.rec";
    std::int16_t difficulty = 1;  // 0 to 2
    std::string pilotname = "pilot";
    std::int16_t relaxedrealism = 1;
    bool success = false;
    bool maxscore = false;
    bool log = false;
    std::string campaignmission = "undefined";
    std::string instantmission = "undefined";
    std::string multimission = "undefined";
    bool database = false;
    bool movies = false;
    std::int16_t pilotNation = 0;  // 0 English, 1 American, 2 German
    int preferredX = 640;          // screen mode the player prefers
    int preferredY = 480;
};

// What ReadSetting gives for a missing file, section or key.
inline constexpr std::string_view kUnfound = "unfound";

// One value of the settings file named as the front end builds it (dir + "\frontkor.ini"); at
// most 126 characters, "unfound" when the file, section or key is missing.
std::string ReadSetting(std::string_view file, std::string_view section, std::string_view key);

// Sets one key, creating file, section or key as needed; the file is replaced whole or not at all
// (WriteProfileString). False when the write did not take effect: the old file is then as it
// was. Callers that go on without the setting kept may ignore it; those that hold the log say so.
bool WriteSetting(std::string_view file, std::string_view section, std::string_view key, std::string_view value);

// Reads one key with ReadSetting's meaning; lets the settings rules be exercised without a file.
using SettingReader = std::function<std::string(std::string_view section, std::string_view key)>;

// Applies the rules of every start-up key: defaults for missing values, numbers, clamps, flags,
// mission names and the pilot nation, and the preferred screen mode.
FrontSettings ReadFrontSettings(const SettingReader& read);

// The keys saved on exit: soundvolume and musicvolume in "sound and music", clouddetail in
// "resolution". False when any of them was not written (each is tried).
bool SaveSettings(std::string_view settingsFile, const FrontSettings& settings);

// The window's keys of [misc]: how the canvas is scaled in a larger window (scaling=integer or
// smooth), and where the player left the window (windowx, windowy, windowwidth, windowheight).
struct WindowSettings {
    Scaling scaling = Scaling::Integer;
    std::optional<WindowArea> place;  // none unless all four keys hold numbers in range
};
WindowSettings ReadWindowSettings(const SettingReader& read);

// Writes where the window is, to be put back there on the next start. False when any key was not
// written.
bool SaveWindowPlace(std::string_view settingsFile, const WindowArea& place);

// One start-up key from the frontkor.ini of the working directory (or `file`, the copy that
// stands for it): empty when missing, at most 255 characters.
std::string ReadStartupSetting(std::string_view section, std::string_view key, std::string_view file = "frontkor.ini");

}  // namespace altavex
