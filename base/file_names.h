// The front end builds file names the Windows way ("res\front.eng", dir + "\frontkor.ini"), and
// installations copied from Windows keep their mixed-case names. Names are mapped to native
// paths here and nowhere else.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace altavex {

// Backslashes become '/'. When the exact path does not exist, each component is looked up in
// its folder without regard to case; components from the first one that matches nothing on are
// kept as written, so a file about to be created still lands in the existing folder
// ("Res\new.ini" -> "res/new.ini"). When nothing matches, the name with '/' comes back as is.
std::filesystem::path NativePath(std::string_view name);

// Names (not paths) of the regular files in directory that match a wildcard pattern of '*' (any
// run of characters) and '?' (one character), compared without regard to case, sorted without
// regard to case. A missing or unreadable directory gives an empty list.
std::vector<std::string> ListFiles(const std::filesystem::path& directory, std::string_view pattern);

// True when pattern (with '*' and '?') matches the whole of name, without regard to case.
bool MatchesWildcard(std::string_view name, std::string_view pattern);

// The file's last change time, or nothing when the file cannot be examined.
std::optional<std::filesystem::file_time_type> LastChangeTime(const std::filesystem::path& file);

// The folder of the running program, for finding the installation; the working directory when
// the program's own path cannot be found.
std::filesystem::path ExecutableDirectory();

}  // namespace altavex
