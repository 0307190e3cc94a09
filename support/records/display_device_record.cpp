/*
 * Converts a display device record between its structure and its fixed 296-byte form: a 128-byte
 * name, two 32-bit numbers and 20 width-height pairs. Encoding and decoding use the same field
 * constants and mode offsets, so both directions stay at matching positions.
 */
#include "support/records/display_device_record.h"

#include "support/records/record_fields.h"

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
// 20 modes × 8 bytes = 160, ending the record at 136 + 160 = 296.
constexpr RecordField kModes{136, kDisplayModeCount * 8};

constexpr RecordField kLayout[] = {kName, kLastMode, kReserved, kModes};
static_assert(FieldsTile(kLayout, kDisplayDeviceRecordSize));

// Mode i: its width, then its height.
RecordField ModeWidth(std::size_t i) {
    // Mode 2, for example, has its width at 136 + 16 = 152 and its height at 156.
    return {kModes.offset + i * 8, 4};
}
RecordField ModeHeight(std::size_t i) {
    return {kModes.offset + i * 8 + 4, 4};
}

}  // namespace

void EncodeDisplayDeviceRecord(const DisplayDeviceRecord& record,
                               std::span<std::uint8_t, kDisplayDeviceRecordSize> bytes) {
    const RecordWriter out(bytes);
    out.Text(kName, {record.name, TextForm::WithTerminator});
    out.Int32(kLastMode, record.lastMode);
    out.Int32(kReserved, record.reserved);
    // All 20 modes are written, whatever lastMode says.
    for (std::size_t i = 0; i < kDisplayModeCount; ++i) {
        out.Int32(ModeWidth(i), record.modes[i].first);
        out.Int32(ModeHeight(i), record.modes[i].second);
    }
}

DisplayDeviceRecord DecodeDisplayDeviceRecord(std::span<const std::uint8_t, kDisplayDeviceRecordSize> bytes) {
    const RecordReader in(bytes);
    DisplayDeviceRecord record;
    record.name = in.Text(kName).text;
    record.lastMode = in.Int32(kLastMode);
    record.reserved = in.Int32(kReserved);
    for (std::size_t i = 0; i < kDisplayModeCount; ++i) {
        record.modes[i].first = in.Int32(ModeWidth(i));
        record.modes[i].second = in.Int32(ModeHeight(i));
    }
    return record;
}

}  // namespace altavex
