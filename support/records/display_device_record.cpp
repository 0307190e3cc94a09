#include "support/records/display_device_record.h"

#include "support/records/byte_codec.h"
#include "support/records/record_text.h"

namespace altavex {
namespace {

// Layout, little-endian:
//   0  128  device name, Windows-1252, with terminator
// 128    4  last mode index N: modes 0 to N are valid
// 132    4  reserved
// 136  160  20 modes, each width (4) then height (4)
constexpr RecordField kName{0, 128};
constexpr RecordField kLastMode{128, 4};
constexpr RecordField kReserved{132, 4};
constexpr RecordField kModes{136, kDisplayModeCount * 8};

constexpr RecordField kLayout[] = {kName, kLastMode, kReserved, kModes};
static_assert(FieldsTile(kLayout, kDisplayDeviceRecordSize));

}  // namespace

void EncodeDisplayDeviceRecord(const DisplayDeviceRecord& record,
                               std::span<std::uint8_t, kDisplayDeviceRecordSize> bytes) {
    EncodeTextField(bytes.subspan(kName.offset, kName.size), {record.name, TextForm::WithTerminator});
    PutInt32(bytes, kLastMode.offset, record.lastMode);
    PutInt32(bytes, kReserved.offset, record.reserved);
    for (std::size_t i = 0; i < kDisplayModeCount; ++i) {
        PutInt32(bytes, kModes.offset + i * 8, record.modes[i].first);
        PutInt32(bytes, kModes.offset + i * 8 + 4, record.modes[i].second);
    }
}

DisplayDeviceRecord DecodeDisplayDeviceRecord(std::span<const std::uint8_t, kDisplayDeviceRecordSize> bytes) {
    DisplayDeviceRecord record;
    record.name = DecodeTextField(bytes.subspan(kName.offset, kName.size)).text;
    record.lastMode = GetInt32(bytes, kLastMode.offset);
    record.reserved = GetInt32(bytes, kReserved.offset);
    for (std::size_t i = 0; i < kDisplayModeCount; ++i) {
        record.modes[i].first = GetInt32(bytes, kModes.offset + i * 8);
        record.modes[i].second = GetInt32(bytes, kModes.offset + i * 8 + 4);
    }
    return record;
}

}  // namespace altavex
