// Where a mission's files lie and how its briefing text is read: the mission file under the
// front-end folder's missions\, its map and movie under the data folder's maps\ and movies\, the
// briefing text from the support library's language resources, and the text's lines, which are
// parted by CR LF.
#pragma once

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

inline constexpr std::size_t kBriefingBufferSize = 1024;

// The text of a filled briefing buffer, before its first zero byte, as UTF-8; a buffer without
// any zero byte holds no text that can be trusted and gives an empty one.
std::string BriefingTextFromBuffer(std::span<const char, kBriefingBufferSize> buffer);
// Briefing text `number` in `language` (GetKorvaneLanguage's code) from the language resources
// opened at start-up.
std::string FetchBriefingText(std::int32_t number, std::int32_t language);

// The mission record of mission file `name` under the front-end folder; nothing when the file
// does not exist or the support library cannot read it, which the caller reports as a corrupt
// installation.
std::optional<MissionInfo> ReadMissionInfo(std::string_view frontEndDir, std::string_view name);

}  // namespace altavex
