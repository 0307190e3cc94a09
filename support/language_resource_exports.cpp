// The language resources: numbered texts fetched by number and language.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "base/bounded_read.h"
#include "base/file_names.h"
#include "base/text_encoding.h"
#include "support/core/installation.h"
#include "support/core/language_resources.h"
#include "support/korsupport.h"

namespace {

constexpr std::size_t kStringBufferSize = 1024;
// The resource name comes from the settings file: far more than the texts of every briefing.
constexpr std::size_t kMaxResourceFileBytes = 16 << 20;

std::optional<altavex::LanguageResources> openResources;

// The resource name is a folder followed directly by a file name, written the Windows way, with
// or without the ".mlt" extension; relative names are taken from the front-end folder.
std::optional<std::filesystem::path> ResourceFile(std::string_view name) {
    std::string file = altavex::Cp1252ToUtf8(name);
    std::replace(file.begin(), file.end(), '\\', '/');
    if (!altavex::MatchesWildcard(file, "*.mlt")) file += ".mlt";
    if (std::filesystem::path(file).is_relative()) {
        const auto paths = altavex::ReadInstallPaths(altavex::InstallationFolder());
        if (!paths) return std::nullopt;
        file = paths->frontEnd.string() + "/" + file;
    }
    return altavex::NativePath(file);
}

}  // namespace

extern "C" {

int32_t MLT_OpenResources(const char* name) {
    openResources.reset();
    if (name == nullptr || *name == '\0') return 0;
    const auto file = ResourceFile(name);
    if (!file) return 0;
    const altavex::BoundedRead read = altavex::ReadRegularFile(file->string(), kMaxResourceFileBytes);
    if (read.error) return 0;
    auto parsed = altavex::ParseLanguageResources(read.bytes);
    if (parsed.error) {
        // Worth a word on the console: the front end only sees briefings without texts.
        const std::string message = parsed.error->Message(altavex::kLanguageResourcesFormat);
        std::fprintf(stderr, "%s: %s\n", file->string().c_str(), message.c_str());
        return 0;
    }
    openResources = std::move(parsed.resources);
    return 1;
}

int32_t MLT_CloseResources(void) {
    openResources.reset();
    return 1;
}

int32_t MLT_GetString(int32_t number, int32_t language, char* buffer, int32_t* length) {
    if (buffer == nullptr) return 0;
    const std::string* text = openResources ? openResources->Find(number, language) : nullptr;
    // The texts are Windows-1252 already, as the buffer wants them.
    const std::size_t count = text ? std::min(text->size(), kStringBufferSize - 1) : 0;
    if (text) std::copy_n(text->begin(), count, buffer);
    buffer[count] = '\0';
    if (length != nullptr) *length = static_cast<int32_t>(count);
    return text ? 1 : 0;
}

}  // extern "C"
