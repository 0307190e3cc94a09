/*
 * Builds mission, map and movie paths by joining a folder, a fixed backslash subfolder and a name,
 * derives subtitle names, counts and skips CRLF lines, and reads briefing texts and mission
 * records through the support library.
 */
#include "screens/mission_files.h"

#include "base/file_io.h"
#include "base/text_encoding.h"

#include <algorithm>
#include <array>

namespace altavex {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

std::string Joined(std::string_view folder, std::string_view subFolder, std::string_view name) {
    std::string path(folder);
    path += subFolder;
    path += name;
    return path;
}

}  // namespace

std::string MissionPath(std::string_view frontEndDir, std::string_view name) {
    return Joined(frontEndDir, "\\missions\\", name);
}

std::string MapPath(std::string_view dataDir, std::string_view name) {
    return Joined(dataDir, "\\maps\\", name);
}

std::string MoviePath(std::string_view dataDir, std::string_view name) {
    return Joined(dataDir, "\\movies\\", name);
}

// Keeps the name up to and including its first dot and appends "txt": "intro.avi" gives
// "intro.txt", "a.b.avi" gives "a.txt", and a name without a dot gives "txt".
std::string SubtitleName(std::string_view movie) {
    const auto dot = movie.find('.');
    const std::string_view stem = dot == std::string_view::npos ? std::string_view{} : movie.substr(0, dot + 1);
    return std::string(stem) + "txt";
}

// Counts CRLF pairs, so an unterminated last line is not counted: "a\r\nb" gives 1.
std::int32_t CountLines(std::string_view text) {
    std::int32_t count = 0;
    for (auto at = text.find(kLineBreak); at != std::string_view::npos; at = text.find(kLineBreak, at + 2)) ++count;
    return count;
}

// Drops the first n lines; with fewer breaks than n it returns what follows the last one, and n of
// zero or less returns the whole text.
std::string TextFromLine(std::string_view text, std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) {
        const auto at = text.find(kLineBreak);
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + kLineBreak.size());
    }
    return std::string(text);
}

std::string FetchBriefingText(SupportLibrary& support, std::int32_t number, std::int32_t language) {
    return support.ResourceString(number, language);
}

std::optional<MissionInfo> ReadMissionInfo(SupportLibrary& support, std::string_view frontEndDir,
                                           std::string_view name) {
    const std::string path = MissionPath(frontEndDir, name);
    // A missing file yields no record.
    if (!FileExists(path)) return std::nullopt;
    return support.MissionRecord(path);
}

}  // namespace altavex
