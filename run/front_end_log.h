// The diagnostic log frontend.log: each start of the front end appends a header and what it made
// of the return from the game. Logging never stops the front end: every failure only makes the
// calls return false.
#pragma once

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace altavex {

class FrontEndLog {
public:
    FrontEndLog() = default;
    ~FrontEndLog();
    FrontEndLog(const FrontEndLog&) = delete;
    FrontEndLog& operator=(const FrontEndLog&) = delete;

    // Opens the file for appending, creating it when absent; a log already open is closed first.
    bool OpenLog(const std::filesystem::path& file);

    // One line, ended with "\n" (the line end of this platform) and flushed at once so that a
    // crash keeps it. False, silently, when the log is not open or the write fails.
    bool WriteLog(std::string_view text);

    // An empty line, "Korvane Front End Log : " with the date and time, then the time stamp of the
    // game's program in the working directory, or "Couldn't get exe timestamp".
    void WriteHeader(std::string_view exeName = "korvane.exe");
    void WriteHeader(std::string_view exeName, std::time_t now);

    bool IsOpen() const;

private:
    std::FILE* file_ = nullptr;
};

// A moment in the system's short date and time forms, separated by one blank.
std::string ShortDateTime(std::time_t when);

}  // namespace altavex
