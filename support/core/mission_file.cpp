#include "support/core/mission_file.h"

#include <algorithm>
#include <set>
#include <variant>

#include "base/letter_case.h"
#include "base/text_encoding.h"
#include "base/text_lines.h"
#include "support/core/installation.h"

namespace altavex {
namespace {

using TextMember = std::string MissionInfo::*;
using NumberMember = std::int32_t MissionInfo::*;

// One table entry. A text's field size counts its terminating zero, and number entries leave it at
// 0, unused.
struct MissionKey {
    std::string_view name;  // lower case
    std::variant<TextMember, NumberMember> member;
    std::size_t fieldSize = 0;  // of a text: the record field's width
};

// Every key of the format and the member of the record it fills.
constexpr MissionKey kKeys[] = {
    {"name", &MissionInfo::englishName, kMissionNameFieldSize},
    {"name.french", &MissionInfo::frenchName, kMissionNameFieldSize},
    {"name.german", &MissionInfo::germanName, kMissionNameFieldSize},
    {"theatre", &MissionInfo::theatre, kMissionShortFieldSize},
    {"objective", &MissionInfo::objective, kMissionNameFieldSize},
    {"aircraft", &MissionInfo::aircraft},
    {"enemyflights", &MissionInfo::enemyFlights},
    {"map", &MissionInfo::map, kMissionShortFieldSize},
    {"movie", &MissionInfo::movie, kMissionShortFieldSize},
    {"briefing", &MissionInfo::briefingText},
    {"hour", &MissionInfo::startHour},
    {"minute", &MissionInfo::startMinute},
    {"weather", &MissionInfo::weather},
    {"cloudbase", &MissionInfo::cloudBase},
    {"altitude", &MissionInfo::startAltitude},
    {"terrain", &MissionInfo::terrain, kMissionShortFieldSize},
    {"database", &MissionInfo::database, kMissionShortFieldSize},
};

}  // namespace

MissionFileParse ParseMissionFile(std::string_view fileBytes) {
    MissionFileParse result;
    const auto fail = [&](int line, std::string reason) {
        result.mission.reset();
        result.error = ParseError{line, std::move(reason)};
        return result;
    };

    MissionInfo mission;
    std::set<std::string> seen;
    bool inSection = false;
    int lineNumber = 0;
    for (std::string_view line : SplitLines(fileBytes)) {
        ++lineNumber;
        // Trimming first lets an indented ';' start a comment.
        line = TrimBlanks(line);
        if (line.empty() || line.front() == ';') continue;

        if (!inSection) {
            // The header is compared lower-cased, so [MISSION] is accepted; a later section header
            // fails as a line without '='.
            if (ToLowerAscii(line) != "[mission]") return fail(lineNumber, "expected [mission] before anything else");
            inSection = true;
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) return fail(lineNumber, "expected key = value");
        const std::string key = ToLowerAscii(TrimBlanks(line.substr(0, equals)));
        const std::string_view value = TrimBlanks(line.substr(equals + 1));
        // A linear search over the 17 keys by their lower-case name.
        const auto known = std::find_if(std::begin(kKeys), std::end(kKeys),
                                        [&](const MissionKey& candidate) { return candidate.name == key; });
        if (known == std::end(kKeys)) return fail(lineNumber, "unknown key \"" + key + "\"");
        // Duplicates are caught on the lowered key, so Map and map count as the same key.
        if (!seen.insert(key).second) return fail(lineNumber, key + " is given twice");

        if (const auto* text = std::get_if<TextMember>(&known->member)) {
            // The file is Windows-1252 already: its length in bytes is the length in the record.
            if (value.size() >= known->fieldSize)
                return fail(lineNumber, key + " is longer than " + std::to_string(known->fieldSize - 1) + " bytes");
            // The record ends a text at its first zero byte: "map=a.jpg<NUL>x" would name a.jpg.
            if (value.find('\0') != std::string_view::npos) return fail(lineNumber, key + " holds a zero byte");
            // The length check was made on the Windows-1252 bytes; the stored UTF-8 text may be
            // longer.
            mission.*(*text) = Cp1252ToUtf8(value);
        } else {
            // The value is already trimmed; a value outside the 32-bit range fails as not a whole
            // number.
            const auto number = ParseWholeNumber(value);
            if (!number) return fail(lineNumber, key + " is not a whole number");
            mission.*std::get<NumberMember>(known->member) = *number;
        }
    }
    if (!inSection) return fail(0, "no [mission] section");
    if (!seen.contains("name")) return fail(0, "the mission has no name");
    // The defaults are filled after every line is read, so name may come after name.french or
    // name.german in the file.
    if (!seen.contains("name.french")) mission.frenchName = mission.englishName;
    if (!seen.contains("name.german")) mission.germanName = mission.englishName;
    result.mission = std::move(mission);
    return result;
}

}  // namespace altavex
