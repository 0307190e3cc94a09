#include "support/records/front_end_return_record.h"

#include <algorithm>

#include "support/records/byte_codec.h"

namespace altavex {
namespace {

// Layout, little-endian, texts Windows-1252:
//    0    4  record size, 1668
//    4  256  first text
//  260  256  second text
//  516  476  mission results
//  992    4  game mode (key1)
//  996    4  check code (key2)
// 1000    4  sound volume
// 1004    4  music volume
// 1008    4  screen mode index
// 1012  256  third text
// 1268    4  cloud detail
// 1272  396  reserved, 99 values
constexpr RecordField kSize{0, 4};
constexpr RecordField kFirstText{4, 256};
constexpr RecordField kSecondText{260, 256};
constexpr RecordField kMissionResults{516, kMissionResultsSize};
constexpr RecordField kGameMode{992, 4};
constexpr RecordField kCheckCode{996, 4};
constexpr RecordField kSoundVolume{1000, 4};
constexpr RecordField kMusicVolume{1004, 4};
constexpr RecordField kScreenMode{1008, 4};
constexpr RecordField kThirdText{1012, 256};
constexpr RecordField kCloudDetail{1268, 4};
constexpr RecordField kReserved{1272, 99 * 4};

constexpr RecordField kLayout[] = {kSize,        kFirstText,   kSecondText, kMissionResults, kGameMode,    kCheckCode,
                                   kSoundVolume, kMusicVolume, kScreenMode, kThirdText,      kCloudDetail, kReserved};
static_assert(FieldsTile(kLayout, kFrontEndReturnRecordSize));

}  // namespace

std::array<std::uint8_t, kFrontEndReturnRecordSize> EncodeFrontEndReturnRecord(const FrontEndReturnRecord& record) {
    std::array<std::uint8_t, kFrontEndReturnRecordSize> bytes{};
    const std::span<std::uint8_t> out(bytes);
    const auto text = [&](RecordField field, const TextField& value) {
        EncodeTextField(out.subspan(field.offset, field.size), value);
    };
    const auto integer = [&](RecordField field, std::int32_t value) { PutInt32(out, field.offset, value); };

    integer(kSize, static_cast<std::int32_t>(kFrontEndReturnRecordSize));
    text(kFirstText, record.firstText);
    text(kSecondText, record.secondText);
    std::copy(record.missionResults.begin(), record.missionResults.end(), out.begin() + kMissionResults.offset);
    integer(kGameMode, record.gameMode);
    integer(kCheckCode, record.checkCode);
    integer(kSoundVolume, record.soundVolume);
    integer(kMusicVolume, record.musicVolume);
    integer(kScreenMode, record.screenMode);
    text(kThirdText, record.thirdText);
    integer(kCloudDetail, record.cloudDetail);
    for (std::size_t i = 0; i < record.reserved.size(); ++i)
        PutInt32(out, kReserved.offset + 4 * i, record.reserved[i]);
    return bytes;
}

std::optional<FrontEndReturnRecord> DecodeFrontEndReturnRecord(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != kFrontEndReturnRecordSize ||
        GetInt32(bytes, kSize.offset) != static_cast<std::int32_t>(kFrontEndReturnRecordSize))
        return std::nullopt;
    const auto text = [&](RecordField field) { return DecodeTextField(bytes.subspan(field.offset, field.size)); };
    const auto integer = [&](RecordField field) { return GetInt32(bytes, field.offset); };

    FrontEndReturnRecord record;
    record.firstText = text(kFirstText);
    record.secondText = text(kSecondText);
    std::copy_n(bytes.begin() + kMissionResults.offset, kMissionResults.size, record.missionResults.begin());
    record.gameMode = integer(kGameMode);
    record.checkCode = integer(kCheckCode);
    record.soundVolume = integer(kSoundVolume);
    record.musicVolume = integer(kMusicVolume);
    record.screenMode = integer(kScreenMode);
    record.thirdText = text(kThirdText);
    record.cloudDetail = integer(kCloudDetail);
    for (std::size_t i = 0; i < record.reserved.size(); ++i)
        record.reserved[i] = GetInt32(bytes, kReserved.offset + 4 * i);
    return record;
}

}  // namespace altavex
