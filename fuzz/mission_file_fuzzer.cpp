// Mission files and the mission record (support/core/mission_file.h,
// support/records/mission_info_record.h): any bytes give a mission or an error, a mission read
// from a file crosses the record unchanged (the parser refuses a text too long for its field
// rather than cutting it), and the record codec round-trips.
#include <string_view>

#include "fuzz/record_round_trip.h"
#include "support/core/mission_file.h"
#include "support/records/mission_info_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace altavex;
    using fuzz::Require;

    const MissionFileParse parse = ParseMissionFile(std::string_view(reinterpret_cast<const char*>(data), size));
    Require(parse.mission.has_value() != parse.error.has_value(), "a mission or an error, never both");
    if (parse.error) {
        Require(!parse.error->Message(kMissionFileFormat).empty(), "the error has a message");
    } else {
        const std::optional<MissionInfo> crossed = DecodeMissionInfo(EncodeMissionInfo(*parse.mission));
        Require(crossed && *crossed == *parse.mission, "a mission crosses the record unchanged");
    }

    const std::vector<std::uint8_t> record = fuzz::AsRecordBytes(data, size, kMissionInfoSize);
    fuzz::CheckRoundTrip(std::span<const std::uint8_t>(record), DecodeMissionInfo, EncodeMissionInfo);
    return 0;
}
