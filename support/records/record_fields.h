// Reading and writing a record's fields at the places its layout names. Every record codec is
// written with these two, so that finding a field's bytes, checking that they lie inside the
// record and converting integers and texts happen in one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "support/records/byte_codec.h"
#include "support/records/record_text.h"

namespace altavex {

class RecordWriter {
public:
    explicit RecordWriter(std::span<std::uint8_t> bytes) : bytes_(bytes) {}

    void Int32(RecordField field, std::int32_t value) const;
    // Consecutive little-endian values from the start of the field, which they fill.
    void Int32s(RecordField field, std::span<const std::int32_t> values) const;
    // Bytes passed through unread; they fill the field.
    void Bytes(RecordField field, std::span<const std::uint8_t> value) const;
    void Text(RecordField field, const TextField& value) const;

private:
    std::span<std::uint8_t> Field(RecordField field) const;

    std::span<std::uint8_t> bytes_;
};

class RecordReader {
public:
    explicit RecordReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // True when the record is exactly `recordSize` bytes long and its first four bytes say so:
    // the check every record with a size field passes before it is read.
    bool HasSize(std::size_t recordSize) const;

    std::int32_t Int32(RecordField field) const;
    void Int32s(RecordField field, std::span<std::int32_t> values) const;
    void Bytes(RecordField field, std::span<std::uint8_t> value) const;
    // The text with the form its bytes show (record_text.h).
    TextField Text(RecordField field) const;
    // The text up to the field's first zero byte, or the whole field, blanks included.
    std::string TextUpToZero(RecordField field) const;

private:
    std::span<const std::uint8_t> Field(RecordField field) const;

    std::span<const std::uint8_t> bytes_;
};

}  // namespace altavex
