// Whether a debugger is attached, read from the kernel's status text of this process.
#pragma once

#include <string_view>

namespace altavex {

// True when the "TracerPid:" line of a /proc/<pid>/status text names a process other than 0.
bool TracerAttached(std::string_view procStatusText);

}  // namespace altavex
