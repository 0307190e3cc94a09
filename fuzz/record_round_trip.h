// The round trip every record codec must pass: a record read from any bytes, written and read
// again, is the same record, and writing it again gives the same bytes. (The first write may
// differ from the bytes read: a text field holding something after its terminator other than
// the padding of one of the three forms is written back in the form it was read as.)
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "support/records/byte_codec.h"

namespace altavex::fuzz {

// The input as exactly one record of `size` bytes (cut, or padded with zeros) that carries its
// own size in its first 4 bytes, as every record checked on decoding does.
inline std::vector<std::uint8_t> AsRecordBytes(const std::uint8_t* data, std::size_t dataSize, std::size_t size) {
    std::vector<std::uint8_t> bytes(size, 0);
    std::memcpy(bytes.data(), data, std::min(dataSize, size));
    PutInt32(bytes, 0, static_cast<std::int32_t>(size));
    return bytes;
}

template <class Decode, class Encode>
void CheckRoundTrip(std::span<const std::uint8_t> bytes, Decode decode, Encode encode) {
    const auto record = decode(bytes);
    Require(record.has_value(), "a record of the right size and size field decodes");
    const auto written = encode(*record);
    const auto reread = decode(written);
    Require(reread.has_value() && *reread == *record, "a record written and read back is the same record");
    Require(encode(*reread) == written, "writing a record again gives the same bytes");
}

}  // namespace altavex::fuzz
