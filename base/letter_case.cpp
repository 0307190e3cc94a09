/*
 * Folds only A to Z to lower case, for one char or a whole text, and compares texts under that
 * folding.
 */
#include "base/letter_case.h"

#include <algorithm>

namespace altavex {

char ToLowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string ToLowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = ToLowerAscii(c);
    return lower;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Texts of different lengths compare unequal.
    return std::ranges::equal(a, b, [](char x, char y) { return ToLowerAscii(x) == ToLowerAscii(y); });
}

}  // namespace altavex
