/*
 * Implements RecordWriter and RecordReader. Each method finds its field's bytes through Field,
 * then hands integer and text conversion to byte_codec.h and record_text.h, or copies the bytes as
 * they stand. Both classes only view the caller's buffer, which must outlive them.
 */
#include "support/records/record_fields.h"

#include <algorithm>
#include <cassert>

#include "base/text_encoding.h"

namespace altavex {

std::span<std::uint8_t> RecordWriter::Field(RecordField field) const {
    // Debug builds stop here when a layout names bytes past the end of the buffer.
    assert(field.offset + field.size <= bytes_.size());
    return bytes_.subspan(field.offset, field.size);
}

void RecordWriter::Int32(RecordField field, std::int32_t value) const {
    assert(field.size == 4);
    PutInt32(Field(field), 0, value);
}

void RecordWriter::Int32s(RecordField field, std::span<const std::int32_t> values) const {
    // The span's length sets the count: 99 values need a 396-byte field. Value i lands at field
    // offset 4 * i, so the third value goes at offset 8.
    assert(values.size() * 4 == field.size);
    const std::span<std::uint8_t> out = Field(field);
    for (std::size_t i = 0; i < values.size(); ++i) PutInt32(out, 4 * i, values[i]);
}

void RecordWriter::Bytes(RecordField field, std::span<const std::uint8_t> value) const {
    assert(value.size() == field.size);
    std::copy(value.begin(), value.end(), Field(field).begin());
}

void RecordWriter::Text(RecordField field, const TextField& value) const {
    EncodeTextField(Field(field), value);
}

std::span<const std::uint8_t> RecordReader::Field(RecordField field) const {
    assert(field.offset + field.size <= bytes_.size());
    return bytes_.subspan(field.offset, field.size);
}

bool RecordReader::HasSize(std::size_t recordSize) const {
    // The length is compared first, so GetInt32 reads the first four bytes only when the span
    // holds the whole record.
    return bytes_.size() == recordSize && GetInt32(bytes_, 0) == static_cast<std::int32_t>(recordSize);
}

std::int32_t RecordReader::Int32(RecordField field) const {
    assert(field.size == 4);
    return GetInt32(Field(field), 0);
}

void RecordReader::Int32s(RecordField field, std::span<std::int32_t> values) const {
    assert(values.size() * 4 == field.size);
    const std::span<const std::uint8_t> in = Field(field);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = GetInt32(in, 4 * i);
}

void RecordReader::Bytes(RecordField field, std::span<std::uint8_t> value) const {
    assert(value.size() == field.size);
    const std::span<const std::uint8_t> in = Field(field);
    std::copy(in.begin(), in.end(), value.begin());
}

TextField RecordReader::Text(RecordField field) const {
    return DecodeTextField(Field(field));
}

std::string RecordReader::TextUpToZero(RecordField field) const {
    return Cp1252ToUtf8(GetText(Field(field)));
}

}  // namespace altavex
