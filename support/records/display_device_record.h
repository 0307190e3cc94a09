// The record that describes one 3D device and the screen modes it offers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

namespace altavex {

inline constexpr std::size_t kDisplayDeviceRecordSize = 296;
inline constexpr std::size_t kDisplayModeCount = 20;

struct DisplayDeviceRecord {
    std::string name;            // UTF-8
    std::int32_t lastMode = -1;  // modes 0 to lastMode are valid
    std::int32_t reserved = 0;
    std::array<std::pair<std::int32_t, std::int32_t>, kDisplayModeCount> modes{};  // width, height

    bool operator==(const DisplayDeviceRecord&) const = default;
};

void EncodeDisplayDeviceRecord(const DisplayDeviceRecord& record,
                               std::span<std::uint8_t, kDisplayDeviceRecordSize> bytes);
DisplayDeviceRecord DecodeDisplayDeviceRecord(std::span<const std::uint8_t, kDisplayDeviceRecordSize> bytes);

}  // namespace altavex
