// Installation folders and language.
#include "support/c_text.h"
#include "support/core/installation.h"
#include "support/korsupport.h"

namespace {

constexpr std::size_t kPathBufferSize = 256;

}  // namespace

extern "C" {

int32_t GetKorvanePaths(char* p1, char* p2, char* p3, char* p4, char* p5) {
    char* const buffers[] = {p1, p2, p3, p4, p5};
    for (char* buffer : buffers) {
        if (buffer == nullptr) return 0;
        buffer[0] = '\0';
    }
    const auto paths = altavex::ReadInstallPaths(altavex::InstallationFolder());
    if (!paths) return 0;
    // A path that does not fit the buffer, or cannot be written in Windows-1252, would reach
    // the caller as another folder: the installation is then reported incomplete instead.
    const bool copied = altavex::CopyExactToCBuffer(p1, kPathBufferSize, paths->frontEnd.string()) &&
                        altavex::CopyExactToCBuffer(p2, kPathBufferSize, paths->second.string()) &&
                        altavex::CopyExactToCBuffer(p3, kPathBufferSize, paths->data.string()) &&
                        altavex::CopyExactToCBuffer(p4, kPathBufferSize, paths->fourth.string());
    if (!copied) {
        for (char* buffer : buffers) buffer[0] = '\0';
        return 0;
    }
    return 1;
}

int32_t GetKorvaneLanguage(int32_t* /*unused*/) {
    return altavex::ReadLanguageCode(altavex::InstallationFolder());
}

}  // extern "C"
