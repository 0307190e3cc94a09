// Little-endian integers and fixed-width single-byte text fields, the two kinds of value that
// the records shared with the game are made of. These work on raw bytes: the conversion between
// the program's UTF-8 and the records' Windows-1252 happens one level up (record_text.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace altavex {

// How a text lies in its fixed-width field. Text longer than the field is cut to its width in
// every form.
enum class TextForm {
    WithTerminator,  // text, one zero byte, then blanks to the width; a text of the full width
                     // or longer fills the whole field and has no zero byte
    BlankPadded,     // text, then blanks to the width, no zero byte
    ZeroPadded,      // text, then zero bytes to the width; an empty text leaves the field zero
};

// One field of a record layout: where it starts and how many bytes it takes.
struct RecordField {
    std::size_t offset;
    std::size_t size;
};

// True when the fields, in order, follow each other without gap or overlap from offset 0 and
// end at `recordSize`: checked by static_assert beside every layout.
template <std::size_t N>
constexpr bool FieldsTile(const RecordField (&fields)[N], std::size_t recordSize) {
    std::size_t next = 0;
    for (const RecordField& field : fields) {
        if (field.offset != next) return false;
        next = field.offset + field.size;
    }
    return next == recordSize;
}

void PutInt32(std::span<std::uint8_t> bytes, std::size_t offset, std::int32_t value);
std::int32_t GetInt32(std::span<const std::uint8_t> bytes, std::size_t offset);

// Writes `text` into the whole of `field` in the given form.
void PutText(std::span<std::uint8_t> field, std::string_view text, TextForm form);

// The bytes of `field` up to its first zero byte, or all of them when there is none.
std::string GetText(std::span<const std::uint8_t> field);

}  // namespace altavex
