// The return record and its file (support/records/front_end_return_record.h,
// support/core/launch_files.h): any file is accepted only when its length, seal and size field
// are right, and then decodes; a sealed record passes the check and any changed byte fails it;
// the record codec round-trips.
#include <string>

#include "fuzz/record_round_trip.h"
#include "support/core/launch_files.h"
#include "support/records/front_end_return_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace altavex;
    using fuzz::Require;

    // The input as the file the game left.
    const std::string file(reinterpret_cast<const char*>(data), size);
    if (CheckReturnFile(file, kFrontEndReturnRecordSize) == kHandOverOk)
        Require(DecodeFrontEndReturnRecord(std::span(data, kFrontEndReturnRecordSize)).has_value(),
                "a file that passes the check decodes");

    // The input as a record the game seals.
    const std::vector<std::uint8_t> record = fuzz::AsRecordBytes(data, size, kFrontEndReturnRecordSize);
    std::string sealed = SealReturnRecord(record);
    Require(CheckReturnFile(sealed, kFrontEndReturnRecordSize) == kHandOverOk, "a sealed record passes the check");
    if (size > 0) {
        const std::size_t at = data[0] % sealed.size();
        sealed[at] = static_cast<char>(sealed[at] ^ (size > 1 && data[1] != 0 ? data[1] : 0x55));
        Require(CheckReturnFile(sealed, kFrontEndReturnRecordSize) != kHandOverOk, "a changed byte fails the check");
    }
    fuzz::CheckRoundTrip(std::span<const std::uint8_t>(record), DecodeFrontEndReturnRecord, EncodeFrontEndReturnRecord);
    return 0;
}
