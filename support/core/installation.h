// Where the installation lies and what its support.ini says about folders and language. The
// file is read on every call that needs it: it is small, and the installation may change
// between calls (tests point ALTAVEX_HOME at a new folder).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace altavex {

// ALTAVEX_HOME when it is set and not empty, else the folder of the running program, or the
// installed data folder beside the programs' folder (base/player_folders.h).
std::filesystem::path InstallationFolder();

// support.ini in the installation folder.
std::filesystem::path SupportIniFile();

// The text without the blanks and tabs around it.
std::string_view TrimBlanks(std::string_view text);

// A whole decimal number, blanks around it allowed; nothing for anything else.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);

// A configured folder as an absolute path without a trailing separator; relative folders are
// taken from the installation folder.
std::filesystem::path ResolveInstallPath(const std::filesystem::path& installationFolder, std::string_view value);

struct InstallPaths {
    std::filesystem::path frontEnd;
    std::filesystem::path second;
    std::filesystem::path data;
    std::filesystem::path fourth;
};

// The four folders of section [install]; nothing when the file is missing or any of them is
// missing or empty.
std::optional<InstallPaths> ReadInstallPaths(const std::filesystem::path& installationFolder);

// [install] language: 0 or 1 English, 2 French, 3 German. Other numbers come back as they are
// so that the front end can report them; a missing key is English (0), a value that is not a
// number is -1.
std::int32_t ReadLanguageCode(const std::filesystem::path& installationFolder);

}  // namespace altavex
