// The language text files as the repository keeps them: UTF-8, one record a line, checked
// strictly so that a slip in editing stops the build instead of reaching the player.
//
// Accepted lines (ending in CR LF, LF or a lone CR, as the front end reads them):
//   (blank)
//   ; a comment                 no comma anywhere: the front end would read what follows one
//                               as further records
//   <number>,"<text>"           number 0 to 500, each at most once; the text holds no double
//                               quote and only characters that Windows-1252 can write
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/parse_error.h"

namespace altavex::data {

struct LanguageFile {
    std::map<int, std::string> texts;  // number -> text, UTF-8
    std::optional<ParseError> error;   // the first refused line
};

LanguageFile CheckLanguageFile(std::string_view utf8);

// The text in Windows-1252; nothing when a character has no form there or the UTF-8 is bad.
std::optional<std::string> InWindows1252(std::string_view utf8);

// The file as the installation holds it: Windows-1252, the same lines.
std::string InstalledLanguageFile(std::string_view utf8);

// LF line ends become CR LF; CR LF stays as it is.
std::string WithCrLf(std::string_view text);

}  // namespace altavex::data
