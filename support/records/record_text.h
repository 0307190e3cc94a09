// A text member of a record: the program's UTF-8 text together with the form its field takes.
// The form is per field and per use (the replay launch writes a blank-padded mission text where
// the other launches write one with a terminator), so it travels with the text.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "support/records/byte_codec.h"

namespace altavex {

struct TextField {
    std::string text;  // UTF-8
    TextForm form = TextForm::WithTerminator;

    bool operator==(const TextField&) const = default;
};

// Writes the field's text in Windows-1252, cut to the field's width, in the field's form.
void EncodeTextField(std::span<std::uint8_t> field, const TextField& value);

// Reads a text field and works out its form from the bytes: no zero byte means blank-padded
// (the trailing blanks are padding and are dropped), a zero byte followed only by zeros means
// zero-padded, any other zero byte means with terminator. Encoding the result again gives the
// same bytes for every field that one of the three forms produced.
TextField DecodeTextField(std::span<const std::uint8_t> field);

}  // namespace altavex
