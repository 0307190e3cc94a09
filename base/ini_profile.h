// INI files that behave like the Windows profile calls the settings were first written with:
//
//   [Section]            sections and keys are matched without regard to case
//   key = value          values are trimmed of surrounding blanks, then one pair of matching
//                        double or single quotes around them is removed
//   ; comment            comment lines and lines of no known form are kept on writing
//
// The first of duplicate keys wins (also across repeated sections of the same name), and writing
// replaces that one. A new key goes after the last non-empty line of its section, a new section
// at the end of the file. Text is read with CR LF, LF or lone CR line ends and written with CR LF.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/file_io.h"

namespace altavex {

// The value of key in section, or nothing when either is missing. A key written with nothing
// after the '=' has the empty value, not a missing one.
std::optional<std::string> FindProfileValue(std::string_view fileText, std::string_view section, std::string_view key);

// The file's text with key set to value, creating section and key as needed. Line breaks in
// section, key or value become blanks, so a value can never open a section of its own.
std::string SetProfileValue(std::string_view fileText, std::string_view section, std::string_view key,
                            std::string_view value);

// The file holds Windows-1252; section, key, value and defaultValue are UTF-8. A missing or
// unreadable file gives defaultValue like a missing key does.
std::string ReadProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                              std::string_view defaultValue);

// Creates the file when absent and replaces it atomically (see WriteFileAtomically); false when
// the old file cannot be looked at or read or the new one cannot be written, and the old file is
// then kept.
bool WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace altavex
