// The language resource file: numbered texts in each language, for texts the front end fetches
// by number (the briefings). One Windows-1252 text file per installation, `<name>.mlt`:
//
//   # comment lines start with '#'; blank lines are skipped
//   number<TAB>language<TAB>text
//
// number is 0 or more; language is 1 English, 2 French, 3 German (0 is taken as English);
// in the text, "\n" stands for a line feed, "\r" for a carriage return, "\t" for a tab and "\\"
// for a backslash: a briefing's lines are parted by "\r\n", as the front end counts them. A number
// and language given twice is an error, so that a pasted line cannot silently hide another.
// A text missing in the asked language falls back to English.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/parse_error.h"

namespace altavex {

class LanguageResources {
public:
    // False when that number already has a text in that language.
    bool Add(std::int32_t number, std::int32_t language, std::string text);

    // The text in the language, else in English; null when there is neither.
    const std::string* Find(std::int32_t number, std::int32_t language) const;

    std::size_t size() const { return texts_.size(); }

private:
    std::map<std::pair<std::int32_t, std::int32_t>, std::string> texts_;  // (number, language)
};

// The format's name in messages: error->Message(kLanguageResourcesFormat) gives
// "Invalid language resource file: line 12: language is not 1, 2 or 3".
inline constexpr std::string_view kLanguageResourcesFormat = "language resource file";

struct LanguageResourcesParse {
    LanguageResources resources;
    std::optional<ParseError> error;  // the first bad line; resources are then empty
};

// Reads the whole file's bytes; texts stay in Windows-1252.
LanguageResourcesParse ParseLanguageResources(std::string_view fileBytes);

}  // namespace altavex
