/*
 * Appends diagnostic lines to one open log file. OpenLog must succeed before WriteLog writes
 * anything. WriteHeader builds its lines through WriteLog, so they are dropped while no log is
 * open. ShortDateTime formats the header's moments in the environment's locale.
 */
#include "run/front_end_log.h"

#include <locale.h>
#include <sys/stat.h>

#include <array>

#include "base/file_names.h"
#include "base/text_encoding.h"

namespace altavex {

FrontEndLog::~FrontEndLog() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

bool FrontEndLog::OpenLog(const std::filesystem::path& file) {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
    // Binary append keeps the "\n" as written and keeps the lines of earlier runs.
    file_ = std::fopen(file.c_str(), "ab");
    return file_ != nullptr;
}

bool FrontEndLog::WriteLog(std::string_view text) {
    if (file_ == nullptr) {
        return false;
    }
    const std::string line = Utf8ToCp1252(text) + "\n";
    // True only when the whole line was written and the flush succeeded.
    return std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fflush(file_) == 0;
}

void FrontEndLog::WriteHeader(std::string_view exeName) {
    WriteHeader(exeName, std::time(nullptr));
}

void FrontEndLog::WriteHeader(std::string_view exeName, std::time_t now) {
    WriteLog("");
    WriteLog("Korvane Front End Log : " + ShortDateTime(now));

    const std::filesystem::path exe = NativePath(exeName);
    // The program is opened only to read its modification time through fstat. A missing or
    // unreadable file gives the fallback line.
    std::FILE* readable = std::fopen(exe.c_str(), "rb");
    struct stat status {};
    if (readable != nullptr && ::fstat(::fileno(readable), &status) == 0) {
        WriteLog("Exe time stamp : " + ShortDateTime(status.st_mtime));
    } else {
        WriteLog("Couldn't get exe timestamp");
    }
    if (readable != nullptr) {
        std::fclose(readable);
    }
}

bool FrontEndLog::IsOpen() const {
    return file_ != nullptr;
}

std::string ShortDateTime(std::time_t when) {
    // The user's own date and time forms, as the environment's locale gives them.
    locale_t timeLocale = ::newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    // When the environment's locale cannot be made, the C locale's forms are used instead.
    if (timeLocale == static_cast<locale_t>(0)) {
        timeLocale = ::newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
    }
    std::tm local{};
    ::localtime_r(&when, &local);
    std::array<char, 128> text{};
    // strftime_l gives 0 when the text does not fit in 128 characters, which yields an empty
    // string.
    const std::size_t length = ::strftime_l(text.data(), text.size(), "%x %X", &local, timeLocale);
    ::freelocale(timeLocale);
    return std::string(text.data(), length);
}

}  // namespace altavex
