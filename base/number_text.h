// The one form in which numbers travel as text through files, logs and messages: decimal, with
// one leading blank for a number that is not negative and a minus sign otherwise. Readers skip
// leading blanks and take the leading number, so " 5", "5" and "  5 apples" all read as 5.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace altavex {

// 5 -> " 5", 0 -> " 0", -3 -> "-3".
std::string NumberText(long long value);

// Skips leading blanks (spaces and tabs), takes an optional sign and the digits after it.
// Text without digits gives 0; a number beyond the range of long long saturates at its limit.
long long LeadingNumber(std::string_view text);

// The text as a whole number when it is exactly one: an optional sign and then digits only
// ("+-1", " 5" and "5x" are not), within the range of long long. Callers trim first if they allow
// blanks.
std::optional<long long> WholeNumber(std::string_view text);

}  // namespace altavex
