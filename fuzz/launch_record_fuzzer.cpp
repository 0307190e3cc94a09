// The launch record (support/records/game_launch_record.h) as the game reads it from its file:
// only a record that carries its own size decodes, the codec round-trips, the game command
// splits into words without blanks, and a recording file name that fits its field travels
// unchanged.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/record_round_trip.h"
#include "support/core/launch_files.h"
#include "support/records/game_launch_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace altavex;
    using fuzz::Require;

    if (const auto launch = DecodeGameLaunchRecord(std::span(data, size))) {
        Require(size == kGameLaunchRecordSize, "only a record of the right size decodes");
        for (const std::string& word : SplitCommand(launch->gameCommand.text))
            Require(!word.empty() && word.find(' ') == std::string::npos, "command words hold no blank");
    }

    const std::vector<std::uint8_t> record = fuzz::AsRecordBytes(data, size, kGameLaunchRecordSize);
    fuzz::CheckRoundTrip(std::span<const std::uint8_t>(record), DecodeGameLaunchRecord, EncodeGameLaunchRecord);

    // The front end checks the player's recording file name before it launches with it.
    FuzzedDataProvider input(data, size);
    GameLaunchRecord launch;
    launch.recordingFile.text = input.ConsumeRandomLengthString(24);
    if (FitsRecordingFileField(launch.recordingFile.text)) {
        const auto read = DecodeGameLaunchRecord(EncodeGameLaunchRecord(launch));
        Require(read && read->recordingFile.text == launch.recordingFile.text,
                "a recording file name that fits travels unchanged");
    }
    return 0;
}
