/*
 * Scans the status text line by line for the TracerPid field and reports whether it holds a
 * non-zero process id.
 */
#include "support/core/debugger.h"

#include "support/core/installation.h"

namespace altavex {

bool TracerAttached(std::string_view procStatusText) {
    constexpr std::string_view kKey = "TracerPid:";
    std::size_t position = 0;
    while (position < procStatusText.size()) {
        const auto end = std::min(procStatusText.find('\n', position), procStatusText.size());
        const std::string_view line = procStatusText.substr(position, end - position);
        position = end + 1;
        if (line.starts_with(kKey)) {
            const auto tracer = ParseWholeNumber(line.substr(kKey.size()));
            // A value that does not parse counts as 0, and only the first TracerPid line is read.
            return tracer.value_or(0) != 0;
        }
    }
    return false;
}

}  // namespace altavex
