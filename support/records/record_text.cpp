/*
 * Writes and reads one text field, converting between the program's UTF-8 and the field's
 * Windows-1252 bytes.
 */
#include "support/records/record_text.h"

#include <algorithm>

#include "base/text_encoding.h"

namespace altavex {

void EncodeTextField(std::span<std::uint8_t> field, const TextField& value) {
    PutText(field, Utf8ToCp1252(value.text), value.form);
}

TextField DecodeTextField(std::span<const std::uint8_t> field) {
    const auto zero = std::find(field.begin(), field.end(), std::uint8_t{0});
    if (zero == field.end()) {
        std::string text(field.begin(), field.end());
        // A field of all blanks, or an empty field, leaves an empty text: find_last_not_of gives
        // npos, and npos + 1 wraps to 0.
        text.erase(text.find_last_not_of(' ') + 1);
        return {Cp1252ToUtf8(text), TextForm::BlankPadded};
    }
    const bool onlyZerosAfter = std::all_of(zero, field.end(), [](std::uint8_t b) { return b == 0; });
    return {Cp1252ToUtf8(GetText(field)), onlyZerosAfter ? TextForm::ZeroPadded : TextForm::WithTerminator};
}

}  // namespace altavex
