/*
 * Checks a UTF-8 language file line by line and converts text to Windows-1252. CheckLanguageFile
 * skips blank lines, refuses comments that hold a comma, and hands every other line to
 * CheckRecord, which splits out the number and the quoted text. It collects the texts in a map and
 * stops at the first refused line. WithCrLf and InstalledLanguageFile only rewrite bytes and check
 * nothing.
 */
#include "tools/dataconv/language_file.h"

#include "base/text_encoding.h"
#include "base/text_lines.h"

#include <algorithm>
#include <cctype>

namespace altavex::data {
namespace {

constexpr int kLastTextNumber = 500;

std::optional<std::string> CheckRecord(std::string_view line, int& number, std::string& text) {
    std::size_t pos = 0;
    while (pos < line.size() && std::isdigit(static_cast<unsigned char>(line[pos]))) ++pos;
    if (pos == 0) return "a record starts with its text number";
    // At most three digits are allowed before stoi runs, so a long digit run cannot overflow it,
    // and "0500" is refused as well.
    if (pos > 3 || std::stoi(std::string(line.substr(0, pos))) > kLastTextNumber) return "text number above 500";
    number = std::stoi(std::string(line.substr(0, pos)));
    // Near the end of the line substr is shorter than two characters, so "12" or "12," alone fails
    // here.
    if (line.substr(pos, 2) != ",\"") return "the text number is followed by a comma and a quoted text";
    const std::size_t open = pos + 2;
    const std::size_t close = line.find('"', open);
    if (close == std::string_view::npos) return "the quoted text has no closing quote";
    // The closing quote must be the first quote after the opening one and also the last character,
    // so a text can never hold a double quote.
    if (close + 1 != line.size()) return "something follows the closing quote";
    text = std::string(line.substr(open, close - open));
    if (!InWindows1252(text)) return "a character that Windows-1252 cannot write, or bad UTF-8";
    return std::nullopt;
}

}  // namespace

LanguageFile CheckLanguageFile(std::string_view utf8) {
    LanguageFile file;
    int lineNumber = 0;
    // Lines end where the front end ends them, lone CRs included: a CR in a comment must not hide
    // a record from this check.
    for (const std::string_view line : SplitLines(utf8)) {
        ++lineNumber;
        auto fail = [&](std::string reason) {
            file.error = ParseError{lineNumber, std::move(reason)};
            return file;
        };
        // A line of only spaces and tabs counts as blank, but it still advances lineNumber, so
        // error lines match the file.
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        // front() is only reached on a non-empty line. A comment must start in the first column,
        // and " ;x" goes on to CheckRecord and is refused.
        if (line.front() == ';') {
            if (line.find(',') != std::string_view::npos) return fail("a comment holds a comma");
            continue;
        }
        int number = 0;
        std::string text;
        if (auto reason = CheckRecord(line, number, text)) return fail(*reason);
        // emplace returns false when the number is already in the map, and the first text is kept.
        if (!file.texts.emplace(number, std::move(text)).second)
            return fail("text " + std::to_string(number) + " given twice");
    }
    return file;
}

std::optional<std::string> InWindows1252(std::string_view utf8) {
    // Utf8ToCp1252 writes '?' for what it cannot convert: more of them than went in means a
    // character the program would never see.
    std::string converted = Utf8ToCp1252(utf8);
    // For example "Ω" has no Windows-1252 form, so it comes back as one '?' against none in the
    // input, and the result is nothing.
    if (std::count(converted.begin(), converted.end(), '?') != std::count(utf8.begin(), utf8.end(), '?'))
        return std::nullopt;
    return converted;
}

std::string InstalledLanguageFile(std::string_view utf8) {
    return Utf8ToCp1252(utf8);
}

std::string WithCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An LF that already follows a CR is left alone, and a lone CR stays as it is. For example
        // "a\nb\r\nc" becomes "a\r\nb\r\nc". The i == 0 test keeps text[i - 1] inside the string.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

}  // namespace altavex::data
