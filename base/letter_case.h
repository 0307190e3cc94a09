// Texts compared and folded without regard to case, as the front end reads its settings, its
// controls, mission and database files and the names of files: only the letters A to Z fold,
// whatever the locale, so that a Windows-1252 byte above 127 is never changed.
#pragma once

#include <string>
#include <string_view>

namespace altavex {

char ToLowerAscii(char c);
std::string ToLowerAscii(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace altavex
