/*
 * Turns raw frontkor.ini values into typed settings and writes single keys back. ReadSetting and
 * ReadStartupSetting both read through the profile routine and Cut the result; they differ in
 * length limit and in what a missing key gives ("unfound" or empty). ReadFrontSettings and
 * ReadWindowSettings take a SettingReader rather than a file and apply the helpers below, so each
 * missing or malformed key falls back to a default. The save functions try every key and return
 * false if any write failed.
 */
#include "run/settings.h"

#include <algorithm>
#include <limits>

#include "base/file_names.h"
#include "base/ini_profile.h"
#include "base/letter_case.h"
#include "base/number_text.h"

namespace altavex {
namespace {

// The value buffers of the settings calls: 127 and 256 characters with the terminator.
constexpr std::size_t kSettingLength = 126;
constexpr std::size_t kStartupSettingLength = 255;

// Cuts at the first zero character and after at most maxCharacters UTF-8 characters.
std::string Cut(std::string value, std::size_t maxCharacters) {
    // A value that holds a zero character is cut there first; with none, find gives npos and min
    // keeps the full size.
    value.resize(std::min(value.find('\0'), value.size()));
    std::size_t characters = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx, so any other byte begins a character.
        const bool startsCharacter = (static_cast<unsigned char>(value[i]) & 0xC0) != 0x80;
        // Counts lead bytes and cuts before the one past the limit. Example with maxCharacters 2
        // and "aéb" (bytes a, é, é, b): index 0 makes the count 1, index 1 makes it 2, index 2 is
        // a continuation byte, and index 3 meets count 2 and cuts, leaving "aé".
        if (startsCharacter && characters++ == maxCharacters) {
            value.resize(i);
            break;
        }
    }
    return value;
}

bool IsMissing(std::string_view value) {
    // Both an empty value and the kUnfound marker count as absent.
    return value.empty() || value == kUnfound;
}

std::int16_t Clamp16(long long value, long long low = std::numeric_limits<std::int16_t>::min(),
                     long long high = std::numeric_limits<std::int16_t>::max()) {
    // Clamping before the cast keeps the value inside the int16 range and inside the caller's
    // bounds.
    return static_cast<std::int16_t>(std::clamp(value, low, high));
}

// The leading number of a value; missing and wordy values give 0.
std::int16_t Numeric(std::string_view value, long long low = std::numeric_limits<std::int16_t>::min(),
                     long long high = std::numeric_limits<std::int16_t>::max()) {
    // Because the clamp comes after the 0 for a missing value, a missing volume becomes 0 within 0
    // to 9, and a missing key with a lower bound above 0 would become that bound.
    return Clamp16(IsMissing(value) ? 0 : LeadingNumber(value), low, high);
}

std::string TextOr(std::string value, std::string_view fallback) {
    return IsMissing(value) ? std::string(fallback) : value;
}

// False for a missing value or exactly "false", true for anything else ("true", "1", "yes").
bool Flag(std::string_view value) {
    return !IsMissing(value) && value != "false";
}

std::string MissionName(std::string value) {
    return IsMissing(value) || value == "false" ? std::string("undefined") : value;
}

int PreferredSize(std::string_view value, int fallback) {
    if (IsMissing(value) || value == "false") {
        return fallback;
    }
    const long long number = LeadingNumber(value);
    // A negative size falls back; a size beyond int is capped at the int maximum.
    if (number < 0) {
        return fallback;
    }
    return static_cast<int>(std::min<long long>(number, std::numeric_limits<int>::max()));
}

}  // namespace

std::string ReadSetting(std::string_view file, std::string_view section, std::string_view key) {
    return Cut(ReadProfileString(NativePath(file), section, key, kUnfound), kSettingLength);
}

bool WriteSetting(std::string_view file, std::string_view section, std::string_view key, std::string_view value) {
    return WriteProfileString(NativePath(file), section, key, value);
}

FrontSettings ReadFrontSettings(const SettingReader& read) {
    FrontSettings s;
    // The volumes feed the volume sliders and the wave volume (volume x 11), which know 0 to 9 only.
    s.soundvolume = Numeric(read("sound and music", "soundvolume"), 0, 9);
    s.musicvolume = Numeric(read("sound and music", "musicvolume"), 0, 9);
    s.clouddetail = Numeric(read("resolution", "clouddetail"), 0, 4);
    s.exePath = TextOr(read("exe", "path"), "");
    s.exeFile = TextOr(read("exe", "file"), "korvane.exe");
    s.resourcePath = TextOr(read("mlt", "path"), "");
    s.resourceFile = TextOr(read("mlt", "file"), "korvane");
    // Only exactly "true" turns this on, unlike Flag: "1" or "yes" leave full screen off here.
    s.fullscreen = read("misc", "fullscreen") == "true";
    s.name = TextOr(read("network", "name"), "Player");
    s.colour = Numeric(read("network", "colour"));
    s.nationality = Numeric(read("network", "nationality"));
    s.dedicatedserver = Numeric(read("network", "dedicatedserver"));
    s.record = Flag(read("recording", "record"));
    s.lastfile = TextOr(read("recording", "lastfile"), "record.rec");
    const std::string difficulty = read("instant", "difficulty");
    // Missing gives 1, where Numeric would give 0; present values are clamped to 0 to 2.
    s.difficulty = IsMissing(difficulty) ? 1 : Numeric(difficulty, 0, 2);
    s.pilotname = TextOr(read("instant", "pilotname"), "pilot");
    const std::string realism = read("instant", "relaxedrealism");
    // Only the exact texts "0" and "2" are honoured; anything else, missing included, gives 1.
    s.relaxedrealism = realism == "0" ? 0 : realism == "2" ? 2 : 1;
    s.preferredX = PreferredSize(read("resolution", "preferredX"), 640);
    s.preferredY = PreferredSize(read("resolution", "preferredY"), 480);
    s.success = Flag(read("misc", "success"));
    s.maxscore = Flag(read("misc", "maxscore"));
    s.log = Flag(read("misc", "log"));
    s.campaignmission = MissionName(read("demo", "campaignmission"));
    s.instantmission = MissionName(read("demo", "instantmission"));
    s.multimission = MissionName(read("demo", "multimission"));
    s.database = read("demo", "database") == "true";
    s.movies = read("demo", "movies") == "true";
    // Matched without regard to case; any other name leaves pilotNation at its default of 0.
    const std::string nation = ToLowerAscii(read("demo", "nationality"));
    if (nation == "english") {
        s.pilotNation = 0;
    } else if (nation == "american") {
        s.pilotNation = 1;
    } else if (nation == "german") {
        s.pilotNation = 2;
    }
    return s;
}

bool SaveSettings(std::string_view settingsFile, const FrontSettings& settings) {
    bool written = WriteSetting(settingsFile, "sound and music", "soundvolume", NumberText(settings.soundvolume));
    // The write is placed before "&& written" so that an earlier failure does not skip it through
    // short-circuiting.
    written = WriteSetting(settingsFile, "sound and music", "musicvolume", NumberText(settings.musicvolume)) && written;
    return WriteSetting(settingsFile, "resolution", "clouddetail", NumberText(settings.clouddetail)) && written;
}

WindowSettings ReadWindowSettings(const SettingReader& read) {
    WindowSettings settings;
    // Matched without regard to case; any other value keeps integer scaling.
    if (ToLowerAscii(read("misc", "scaling")) == "smooth") settings.scaling = Scaling::Smooth;
    // A place far beyond any desktop is a damaged file, not a window.
    constexpr long long kFarthest = 1 << 16;
    const auto number = [&read](std::string_view key, long long low, long long high) -> std::optional<int> {
        const std::string value = read("misc", key);
        // Leading blanks are skipped. An all-blank or empty value makes find_first_not_of give
        // npos, which min turns into the size, so substr is empty.
        const std::optional<long long> n = WholeNumber(value.substr(std::min(value.find_first_not_of(' '), value.size())));
        if (!n || *n < low || *n > high) return std::nullopt;
        return static_cast<int>(*n);
    };
    const auto x = number("windowx", -kFarthest, kFarthest), y = number("windowy", -kFarthest, kFarthest);
    // A width or height below 1 is rejected like a missing one.
    const auto width = number("windowwidth", 1, kFarthest), height = number("windowheight", 1, kFarthest);
    // All four values or none: a single bad key drops the whole place.
    if (x && y && width && height) settings.place = WindowArea{*x, *y, *width, *height};
    return settings;
}

bool SaveWindowPlace(std::string_view settingsFile, const WindowArea& place) {
    bool written = true;
    for (const auto& [key, value] : {std::pair{"windowx", place.x}, std::pair{"windowy", place.y},
                                     std::pair{"windowwidth", place.width}, std::pair{"windowheight", place.height}}) {
        // Each key is written even after a failure, for the same ordering reason as in
        // SaveSettings.
        written = WriteSetting(settingsFile, "misc", key, NumberText(value)) && written;
    }
    return written;
}

std::string ReadStartupSetting(std::string_view section, std::string_view key, std::string_view file) {
    // Missing keys give an empty value here, not kUnfound, and up to 255 characters are kept.
    return Cut(ReadProfileString(NativePath(file), section, key, ""), kStartupSettingLength);
}

}  // namespace altavex
