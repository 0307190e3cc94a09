// Start-up calls of the front end.
#include <csignal>

#include "base/file_io.h"
#include "support/c_text.h"
#include "support/core/debugger.h"
#include "support/korsupport.h"

extern "C" {

int32_t FrontendStarted(int32_t /*flag*/) {
    return 1;
}

void KorDll_DebugBreak(void) {
    // Without a debugger SIGTRAP would end the program, so the break is only made when one
    // is there to catch it.
    const auto status = altavex::ReadFileBytes("/proc/self/status");
    if (status && altavex::TracerAttached(*status)) std::raise(SIGTRAP);
}

int32_t GetKorvaneVersion(char* buffer) {
    if (buffer == nullptr) return 0;
    altavex::CopyToCBuffer(buffer, 255, KORSUPPORT_VERSION);
    return 1;
}

}  // extern "C"
