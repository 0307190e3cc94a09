/*
 * Converts a FrontEndReturnRecord to and from its fixed 1668-byte form at the offsets in the table
 * below, through RecordWriter and RecordReader from record_fields.h. Encoding starts from a zeroed
 * buffer and writes every field. The size field comes from the constant, because the record has no
 * member for it. Decoding first refuses any input whose length or size field is not 1668, then
 * reads each field back. The texts keep the form their bytes show, so they are written again in
 * that same form.
 */
#include "support/records/front_end_return_record.h"

#include "support/records/record_fields.h"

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
// 99 values of 4 bytes make 396 bytes, and 1272 + 396 = 1668, the record size.
constexpr RecordField kReserved{1272, 99 * 4};

constexpr RecordField kLayout[] = {kSize,        kFirstText,   kSecondText, kMissionResults, kGameMode,    kCheckCode,
                                   kSoundVolume, kMusicVolume, kScreenMode, kThirdText,      kCloudDetail, kReserved};
// Checks the table against the record size at compile time. A field added to the record must also
// be listed in kLayout for this check to cover it.
static_assert(FieldsTile(kLayout, kFrontEndReturnRecordSize));

}  // namespace

std::array<std::uint8_t, kFrontEndReturnRecordSize> EncodeFrontEndReturnRecord(const FrontEndReturnRecord& record) {
    std::array<std::uint8_t, kFrontEndReturnRecordSize> bytes{};
    const RecordWriter out(bytes);
    out.Int32(kSize, static_cast<std::int32_t>(kFrontEndReturnRecordSize));
    out.Text(kFirstText, record.firstText);
    out.Text(kSecondText, record.secondText);
    out.Bytes(kMissionResults, record.missionResults);
    out.Int32(kGameMode, record.gameMode);
    out.Int32(kCheckCode, record.checkCode);
    out.Int32(kSoundVolume, record.soundVolume);
    out.Int32(kMusicVolume, record.musicVolume);
    out.Int32(kScreenMode, record.screenMode);
    out.Text(kThirdText, record.thirdText);
    out.Int32(kCloudDetail, record.cloudDetail);
    out.Int32s(kReserved, record.reserved);
    return bytes;
}

std::optional<FrontEndReturnRecord> DecodeFrontEndReturnRecord(std::span<const std::uint8_t> bytes) {
    const RecordReader in(bytes);
    // HasSize compares the length before it reads the size field, so a span shorter than four
    // bytes is refused without being read.
    if (!in.HasSize(kFrontEndReturnRecordSize)) return std::nullopt;
    FrontEndReturnRecord record;
    record.firstText = in.Text(kFirstText);
    record.secondText = in.Text(kSecondText);
    in.Bytes(kMissionResults, record.missionResults);
    record.gameMode = in.Int32(kGameMode);
    record.checkCode = in.Int32(kCheckCode);
    record.soundVolume = in.Int32(kSoundVolume);
    record.musicVolume = in.Int32(kMusicVolume);
    record.screenMode = in.Int32(kScreenMode);
    record.thirdText = in.Text(kThirdText);
    record.cloudDetail = in.Int32(kCloudDetail);
    in.Int32s(kReserved, record.reserved);
    return record;
}

}  // namespace altavex
