// The record the game hands back to the front end when it starts it again after a flight: the
// volumes, screen mode and cloud detail the player may have changed while flying. The texts and
// the mission results are the game's own; the front end passes them through unread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "support/records/record_text.h"

namespace altavex {

inline constexpr std::size_t kFrontEndReturnRecordSize = 1668;
inline constexpr std::size_t kMissionResultsSize = 476;

struct FrontEndReturnRecord {
    TextField firstText{"", TextForm::ZeroPadded};   // 256
    TextField secondText{"", TextForm::ZeroPadded};  // 256
    std::array<std::uint8_t, kMissionResultsSize> missionResults{};
    std::int32_t gameMode = 0;   // key1 the game was started with
    std::int32_t checkCode = 0;  // key2 the game was started with
    std::int32_t soundVolume = 0;
    std::int32_t musicVolume = 0;
    std::int32_t screenMode = 0;
    TextField thirdText{"", TextForm::ZeroPadded};  // 256
    std::int32_t cloudDetail = 0;
    std::array<std::int32_t, 99> reserved{};

    bool operator==(const FrontEndReturnRecord&) const = default;
};

std::array<std::uint8_t, kFrontEndReturnRecordSize> EncodeFrontEndReturnRecord(const FrontEndReturnRecord& record);

// Empty when `bytes` is not exactly one record or its size field is not the record's size.
std::optional<FrontEndReturnRecord> DecodeFrontEndReturnRecord(std::span<const std::uint8_t> bytes);

}  // namespace altavex
