// Mission files, read into the mission record.
#include <cstdio>
#include <cstring>

#include "base/bounded_read.h"
#include "base/file_names.h"
#include "base/text_encoding.h"
#include "support/core/mission_file.h"
#include "support/korsupport.h"

extern "C" {

int32_t GetMSNFileInfo(const char* path, unsigned char* record) {
    using namespace altavex;
    if (path == nullptr || record == nullptr) return kMissionNoArgument;
    int32_t presetSize = 0;
    // The size field is the record's first four bytes, copied out because the caller's buffer need
    // not be aligned for an int32_t.
    std::memcpy(&presetSize, record, sizeof presetSize);
    if (presetSize != static_cast<int32_t>(kMissionInfoSize)) return kMissionWrongPresetSize;

    const auto file = NativePath(Cp1252ToUtf8(path));
    const BoundedRead read = ReadRegularFile(file.string(), kMaxMissionFileSize);
    // Every read error, a file that is too large or not a regular file included, is reported as
    // unreadable.
    if (read.error) return kMissionFileUnreadable;
    const MissionFileParse parsed = ParseMissionFile(read.bytes);
    if (!parsed.mission) {
        // The front end only sees an empty briefing; the console says why.
        std::fprintf(stderr, "%s: %s\n", file.string().c_str(), parsed.error->Message(kMissionFileFormat).c_str());
        return kMissionFileInvalid;
    }
    const auto encoded = EncodeMissionInfo(*parsed.mission);
    // The record is written only here, so every earlier return leaves the caller's bytes as they
    // were.
    std::memcpy(record, encoded.data(), encoded.size());
    return kMissionFileOk;
}

}  // extern "C"
