/*
 * Formats a parse error as text, putting the line number first only when one is known.
 */
#include "base/parse_error.h"

namespace altavex {

std::string ParseError::Detail() const {
    return line > 0 ? "line " + std::to_string(line) + ": " + reason : reason;
}

std::string ParseError::Message(std::string_view format) const {
    return "Invalid " + std::string(format) + ": " + Detail();
}

}  // namespace altavex
