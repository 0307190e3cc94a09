/*
 * Walks the text with a single cursor and line counter that Next, NextLine and the helpers all
 * move forward; returned views point into the text given to the constructor. afterComma_ remembers
 * that the last field ended at a comma, which is how a trailing comma still yields one empty
 * field. Once an unclosed quote sets failedLine_, every later call returns nothing.
 */
#include "base/field_reader.h"

#include <cmath>

namespace altavex {
namespace {

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

}  // namespace

std::optional<std::string_view> FieldReader::Next() {
    if (failed()) return std::nullopt;
    // Cleared first so a plain field, or the end, never reports the quotes of the field before.
    lastQuoted_ = false;
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    // A pending comma yields one empty field, and clearing the flag makes the next call report the
    // end: "a," gives "a", "", then nothing.
    if (pos_ == text_.size()) {
        if (!afterComma_) return std::nullopt;
        afterComma_ = false;
        return std::string_view();
    }
    if (text_[pos_] == '"') {
        const std::size_t start = pos_ + 1;
        const std::size_t close = text_.find('"', start);
        // failedLine_ takes line_ before any line end inside the quotes is counted, so it names
        // the line the quote opened on.
        if (close == std::string_view::npos) {
            failedLine_ = line_;
            return std::nullopt;
        }
        // Line ends inside the quotes are counted so line() stays right after a multi-line field;
        // a CR LF pair counts once.
        for (std::size_t i = start; i < close; ++i) CountLineEnd(i);
        pos_ = close + 1;
        lastQuoted_ = true;
        // Text after the closing quote is dropped up to the delimiter: "ab"cd,x gives ab, then x.
        SkipToFieldEnd();
        return text_.substr(start, close - start);
    }
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
    const std::string_view field = text_.substr(start, pos_ - start);
    ConsumeDelimiter();
    return field;
}

std::optional<std::string_view> FieldReader::NextLine() {
    if (failed() || pos_ == text_.size()) return std::nullopt;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !IsLineEnd(text_[pos_])) ++pos_;
    const std::string_view rest = text_.substr(start, pos_ - start);
    // On a last line with no line end, line_ is left as it is.
    if (pos_ < text_.size()) {
        ++line_;
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
    }
    // A comma before the line is no longer pending, so reaching the end after NextLine gives no
    // extra empty field.
    afterComma_ = false;
    return rest;
}

// Counts a line end at i: LF, or CR not followed by LF.
void FieldReader::CountLineEnd(std::size_t i) {
    if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 == text_.size() || text_[i + 1] != '\n'))) ++line_;
}

void FieldReader::SkipToFieldEnd() {
    while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
    ConsumeDelimiter();
}

void FieldReader::ConsumeDelimiter() {
    afterComma_ = false;
    // At the end of the text nothing is consumed and afterComma_ stays false, so the next call
    // reports the end.
    if (pos_ == text_.size()) return;
    if (text_[pos_] == ',') {
        afterComma_ = true;
        ++pos_;
        return;
    }
    // Callers stop only at a comma, CR or LF, so anything else here is a line end; CR LF is
    // consumed as one.
    ++line_;
    if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
}

double RoundedLeadingNumber(std::string_view field) {
    std::size_t pos = 0;
    bool negative = false;
    // Only one sign is read; anything after the number is ignored, and a field starting with
    // another character reads as 0.
    if (pos < field.size() && (field[pos] == '-' || field[pos] == '+')) negative = field[pos++] == '-';
    double value = 0;
    for (; pos < field.size() && field[pos] >= '0' && field[pos] <= '9'; ++pos) value = value * 10 + (field[pos] - '0');
    if (pos < field.size() && field[pos] == '.') {
        double scale = 0.1;
        for (++pos; pos < field.size() && field[pos] >= '0' && field[pos] <= '9'; ++pos) {
            value += (field[pos] - '0') * scale;
            scale /= 10;
        }
    }
    // nearbyint follows the current rounding mode, halves to even by default: "2.5" gives 2,
    // "-3.5xyz" gives -4.
    return std::nearbyint(negative ? -value : value);
}

}  // namespace altavex
