// The language text files (run/text_table.h) as the front end reads them, and the
// repository's check of the same files (tools/dataconv): a file that passes the check must give
// the front end exactly the texts the check saw, once converted as the installation holds it.
#include <cstdint>
#include <string>

#include "run/text_table.h"
#include "fuzz/fuzz_check.h"
#include "tools/dataconv/language_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace altavex;
    using fuzz::Require;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    TextTable table;
    table.texts[0] = "kept";
    if (const std::optional<ParseError> error = ParseTextTable(bytes, table)) {
        Require(error->line >= 1, "a parse error names a line");
        Require(table.texts[0] == "kept", "a failed load leaves the table alone");
    }

    const data::LanguageFile checked = data::CheckLanguageFile(bytes);
    if (checked.error) return 0;
    TextTable installed;
    const std::optional<ParseError> error = ParseTextTable(data::InstalledLanguageFile(bytes), installed);
    Require(!error, "a file that passes the check loads");
    for (int n = 0; n < TextTable::kSize; ++n) {
        const auto found = checked.texts.find(n);
        Require(installed[n] == (found == checked.texts.end() ? std::string() : found->second),
                "the front end reads the texts the check saw");
    }
    return 0;
}
