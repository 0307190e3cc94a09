// The mission file: a Windows-1252 text file that describes one mission, read by the support
// library into the mission record. Its format is set out in support/README.md:
//
//   ; comment lines start with ';'; blank lines are skipped
//   [mission]
//   key = value
//
// Keys are matched without regard to case, each may stand once, and blanks around keys and values
// are dropped. `name` is required; `name.french` and `name.german` default to it. A text longer
// than its record field leaves room for is an error, not cut, and so is a text holding a zero
// byte, so that a mission never names a map or movie other than the one its author wrote.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/parse_error.h"
#include "support/records/mission_info_record.h"

namespace altavex {

// Mission files are a few hundred bytes; anything much bigger is not one.
inline constexpr std::size_t kMaxMissionFileSize = 64 * 1024;

// What GetMSNFileInfo returns.
enum MissionFileResult : std::int32_t {
    kMissionFileOk = 0,
    kMissionNoArgument = 1,       // null path or record
    kMissionWrongPresetSize = 2,  // the caller's size field is not the record's size
    kMissionFileUnreadable = 3,   // missing, not a regular file, too big, or unreadable
    kMissionFileInvalid = 4,      // not a mission file of this format
};

// The format's name in messages: error->Message(kMissionFileFormat) gives
// "Invalid mission file: line 7: map is longer than 31 bytes".
inline constexpr std::string_view kMissionFileFormat = "mission file";

struct MissionFileParse {
    std::optional<MissionInfo> mission;  // empty when error is set
    std::optional<ParseError> error;     // line 0 when the fault is not on one line (a required key missing)
};

MissionFileParse ParseMissionFile(std::string_view fileBytes);

}  // namespace altavex
