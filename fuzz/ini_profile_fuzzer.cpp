// INI profile files (base/ini_profile.h) and the settings read through them: a key set
// reads back as written, setting one key changes no other, untouched bytes of the file survive
// the Windows-1252 round trip, and the start-up settings stay inside their ranges whatever the
// file says. The display devices of support.ini come through the same files: their mode lists,
// and the device record they fill.
#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>

#include "run/settings.h"
#include "fuzz/fuzz_check.h"
#include "base/ini_profile.h"
#include "base/text_encoding.h"
#include "support/core/display_devices.h"
#include "support/records/display_device_record.h"

namespace altavex {
namespace {

using fuzz::Require;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// What the writer makes of a text: line breaks become blanks.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

// What the reader makes of a value: blanks around it dropped, then one pair of matching quotes.
std::string AsRead(std::string value) {
    while (!value.empty() && IsBlank(value.front())) value.erase(0, 1);
    while (!value.empty() && IsBlank(value.back())) value.pop_back();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

// Sections and keys as the program names them: no blanks around, nothing the line syntax gives a
// meaning (a ']' ends a section name, an '=' a key, ';' and '[' start other lines).
bool IsPlainName(const std::string& name) {
    if (name.empty() || IsBlank(name.front()) || IsBlank(name.back())) return false;
    if (name.front() == ';' || name.front() == '[') return false;
    return name.find_first_of("]=\r\n") == std::string::npos;
}

bool EqualFolded(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void CheckSettings(const std::string& text) {
    const FrontSettings settings = ReadFrontSettings([&](std::string_view section, std::string_view key) {
        return FindProfileValue(text, section, key).value_or(std::string(kUnfound));
    });
    Require(settings.soundvolume >= 0 && settings.soundvolume <= 9, "sound volume within 0 to 9");
    Require(settings.musicvolume >= 0 && settings.musicvolume <= 9, "music volume within 0 to 9");
    Require(settings.clouddetail >= 0 && settings.clouddetail <= 4, "cloud detail within 0 to 4");
    Require(settings.difficulty >= 0 && settings.difficulty <= 2, "difficulty within 0 to 2");
    Require(settings.relaxedrealism >= 0 && settings.relaxedrealism <= 2, "realism within 0 to 2");
    Require(settings.pilotNation >= 0 && settings.pilotNation <= 2, "pilot nation within 0 to 2");
}

// A device of support.ini: its modes as the list gives them, crossing the library in its record.
void CheckDisplayDevice(const std::string& name, const std::string& modeList) {
    const ModeListParse parse = ParseModeList(modeList);
    if (!parse.error.empty()) return;
    for (const DisplayMode& mode : parse.modes) Require(mode.first > 0 && mode.second > 0, "modes are positive");
    const std::vector<DisplayMode> modes = AscendingDistinctModes(parse.modes);
    Require(modes.size() <= kDisplayModeCount, "at most 20 modes");
    for (std::size_t i = 1; i < modes.size(); ++i) Require(modes[i - 1] < modes[i], "modes ascend, distinct");

    const DisplayDeviceRecord device = MakeDisplayDevice(name, modes);
    std::array<std::uint8_t, kDisplayDeviceRecordSize> bytes{};
    EncodeDisplayDeviceRecord(device, bytes);
    const DisplayDeviceRecord crossed = DecodeDisplayDeviceRecord(bytes);
    Require(crossed.lastMode + 1 == static_cast<int>(modes.size()), "the record counts the modes");
    Require(std::equal(modes.begin(), modes.end(), crossed.modes.begin()), "the modes cross the record");
    // A name is read up to its first zero character; what was read crosses unchanged.
    std::array<std::uint8_t, kDisplayDeviceRecordSize> again{};
    EncodeDisplayDeviceRecord(crossed, again);
    Require(DecodeDisplayDeviceRecord(again) == crossed, "a device record read back crosses again unchanged");
}

}  // namespace
}  // namespace altavex

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace altavex;
    FuzzedDataProvider input(data, size);
    const std::string section = input.ConsumeRandomLengthString(40);
    const std::string key = input.ConsumeRandomLengthString(40);
    const std::string value = input.ConsumeRandomLengthString(80);
    const std::string otherSection = input.ConsumeRandomLengthString(40);
    const std::string otherKey = input.ConsumeRandomLengthString(40);
    const std::string fileBytes = input.ConsumeRemainingBytesAsString();

    // Reading and writing back a file changes none of its bytes.
    const std::string text = Cp1252ToUtf8(fileBytes);
    Require(Utf8ToCp1252(text) == fileBytes, "Windows-1252 bytes survive the round trip");

    const std::optional<std::string> otherBefore = FindProfileValue(text, otherSection, otherKey);
    const std::string written = SetProfileValue(text, section, key, value);
    const std::string cleanSection = OneLine(section);
    const std::string cleanKey = OneLine(key);
    if (IsPlainName(cleanSection) && IsPlainName(cleanKey)) {
        const std::optional<std::string> read = FindProfileValue(written, cleanSection, cleanKey);
        Require(read && *read == AsRead(OneLine(value)), "a value set reads back");
        if (!EqualFolded(cleanSection, otherSection) || !EqualFolded(cleanKey, otherKey))
            Require(FindProfileValue(written, otherSection, otherKey) == otherBefore, "setting a key changes no other");
    }

    CheckSettings(text);
    CheckDisplayDevice(key, value);
    return 0;
}
