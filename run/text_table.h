// The language text file and the table of 501 numbered texts that every screen and dialog shows.
//
// The file is a stream of fields. A field ends at a comma or at the end of a line; blanks before
// it are skipped; a field that starts with a double quote runs to the next double quote (commas
// and line ends included) and whatever follows the closing quote up to the next comma or line end
// is dropped. Records are read one after the other:
//   key field   empty or starting with ';': skipped on its own (a comment must hold no comma)
//               otherwise its leading decimal number, rounded, is the text number (0 without digits)
//   text field  stored under that number; a later record with the same number wins
// A typical line is  12,"Options, sound and music"
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/parse_error.h"

namespace altavex {

struct TextTable {
    static constexpr int kSize = 501;
    std::array<std::string, kSize> texts;  // UTF-8; empty until loaded
    // Out-of-range numbers give an empty text, never a crash.
    const std::string& operator[](int n) const;
};

// Reads the whole file into a fresh table and gives it to table only when the file is sound, so
// a failed load leaves table as it was. Fails on a text number outside 0 to 500, a quoted text
// without its closing quote, and a text number with no text after it.
std::optional<ParseError> ParseTextTable(std::string_view cp1252Text, TextTable& table);

// The texts that every language file must hold, not empty: the main menu's help lines, the
// messages of start-up and the quit question. A file without them (random bytes, another file
// under the name) would leave the player with blank buttons and a blank question.
inline constexpr std::array<int, 12> kTextsEveryLanguageFileHolds = {1, 2, 3, 4, 5, 6, 7, 8, 9, 67, 71, 297};

// Reads and parses the text file named as the front end names it ("res\front.eng"), and checks
// that it holds kTextsEveryLanguageFileHolds; the table is left alone on any failure.
std::optional<ParseError> LoadTextTableFile(std::string_view fileName, TextTable& table);

// "res\front.eng" for codes 0 and 1, "res\front.fre" for 2, "res\front.ger" for 3, nullptr for
// any other code.
const char* LanguageFileName(int languageCode);

// Shown in the plain system box when the installation reports a language without a text file:
// there are no texts to say it with.
inline constexpr const char* kUnknownLanguageText = "Could not determine installation language. Reinstall Altavex.";

// The one message built into the program, for when the installation cannot be used (UTF-8).
std::string CorruptInstallationText(int languageCode);

// Built in for the same reason: the message of a second front end started on an installation
// that one already runs on (UTF-8).
std::string AlreadyRunningText(int languageCode);

}  // namespace altavex
