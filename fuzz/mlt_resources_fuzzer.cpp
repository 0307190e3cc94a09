// The language resource file (support/core/language_resources.h): any bytes give texts or an
// error on a line of the file, never both; every text found is one the file gave, and a
// language without its own text falls back to English.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "support/core/language_resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace altavex;
    using fuzz::Require;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const LanguageResourcesParse parse = ParseLanguageResources(bytes);
    if (parse.error) {
        Require(parse.resources.size() == 0, "a bad file gives no texts");
        Require(parse.error->line >= 1, "the error names a line");
        Require(!parse.error->Message(kLanguageResourcesFormat).empty(), "the error has a message");
        return 0;
    }
    Require(parse.resources.size() <= size, "no more texts than lines");
    // Ask for a few numbers the file may hold, in each language.
    for (std::int32_t number : {0, 1, 1000, 1001, static_cast<std::int32_t>(size)}) {
        const std::string* english = parse.resources.Find(number, 1);
        Require(parse.resources.Find(number, 0) == english, "language 0 is English");
        for (std::int32_t language = 2; language <= 3; ++language) {
            const std::string* text = parse.resources.Find(number, language);
            Require(text != nullptr || english == nullptr, "a missing text falls back to English");
        }
    }
    return 0;
}
