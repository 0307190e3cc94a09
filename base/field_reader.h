// Text files read as a stream of fields, the form of the language texts and the game databases:
// a field ends at a comma or at the end of a line; blanks before it are skipped; a field that
// starts with a double quote runs to the next double quote (commas and line ends included), and
// whatever follows the closing quote up to the next comma or line end is dropped. An empty line
// gives one empty field. Line ends are LF, CR LF or a lone CR.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace altavex {

class FieldReader {
public:
    explicit FieldReader(std::string_view text) : text_(text) {}

    // The line the next field starts on, 1-based.
    int line() const { return line_; }

    // The next field, or nothing at the end of the text. A comma just before the end still
    // announces one (empty) field. A quoted field without its closing quote gives nothing and
    // sets failed().
    std::optional<std::string_view> Next();

    // The rest of the current line, its line end consumed; nothing at the end of the text.
    std::optional<std::string_view> NextLine();

    // Whether the field Next gave last was in double quotes.
    bool lastQuoted() const { return lastQuoted_; }

    bool failed() const { return failedLine_ != 0; }
    // The line on which the unclosed quote opened.
    int failedLine() const { return failedLine_; }

private:
    void CountLineEnd(std::size_t i);
    void SkipToFieldEnd();
    void ConsumeDelimiter();

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    bool afterComma_ = false;
    int failedLine_ = 0;
    bool lastQuoted_ = false;
};

// The leading decimal number of a field, fraction included, rounded to the nearest whole number
// (halves to even); a field without digits gives 0.
double RoundedLeadingNumber(std::string_view field);

}  // namespace altavex
