// Where a mission's files lie and how its briefing text is read: the mission file under the
// front-end folder's missions\, its map and movie under the data folder's maps\ and movies\, the
// briefing text from the support library's language resources, and the text's lines, which are
// parted by CR LF.
#pragma once

#include "run/support_library.h"
#include "support/records/mission_info_record.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace altavex {

// Paths are the folder, the sub-folder and the name as they stand; no extension is added.
std::string MissionPath(std::string_view frontEndDir, std::string_view name);
std::string MapPath(std::string_view dataDir, std::string_view name);
std::string MoviePath(std::string_view dataDir, std::string_view name);

// The subtitle name of a movie: its name up to and including the first '.', then "txt"
// ("m1.mpg" gives "m1.txt", "intro.sub.mpg" "intro.txt", a name without '.' just "txt").
std::string SubtitleName(std::string_view movie);

// The number of CR LF pairs in the text.
std::int32_t CountLines(std::string_view text);
// The text after its first n CR LF pairs; all of it when it has fewer.
std::string TextFromLine(std::string_view text, std::int32_t n);

// Briefing text `number` in `language` (the support library's language code) from the language
// resources opened at start-up.
std::string FetchBriefingText(SupportLibrary& support, std::int32_t number, std::int32_t language);

// The mission record of mission file `name` under the front-end folder; nothing when the file
// does not exist or the support library cannot read it, which the caller reports as a corrupt
// installation.
std::optional<MissionInfo> ReadMissionInfo(SupportLibrary& support, std::string_view frontEndDir,
                                           std::string_view name);

}  // namespace altavex
