// The controls file (run/controls_file.h): whatever the bytes, reading stops at a line
// number or gives a table; a table written and read again is the same table, through the
// file's Windows-1252 bytes as the front end saves and loads them.
#include <cstdint>
#include <string>

#include "run/controls_file.h"
#include "fuzz/fuzz_check.h"
#include "base/text_encoding.h"
#include "base/text_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace altavex;
    using fuzz::Require;
    const std::string fileBytes(reinterpret_cast<const char*>(data), size);
    const std::string text = Cp1252ToUtf8(fileBytes);

    ControlTable table;
    const ControlsParseResult result = ParseControlsFile(text, table);
    if (result.error) {
        Require(result.count == -1, "a failed read counts -1");
        const int lines = static_cast<int>(SplitLines(text).size());
        Require(result.error->line >= 1 && result.error->line <= lines, "the error names a line of the file");
        return 0;
    }
    Require(result.count == static_cast<int>(table.entries.size()), "the count is the entries read");

    // What the front end saves, read as the front end (and the game) reads it.
    const std::string saved = Utf8ToCp1252(FormatControlsText(table));
    ControlTable reread;
    const ControlsParseResult again = ParseControlsFile(Cp1252ToUtf8(saved), reread);
    Require(!again.error, "a saved table reads without error");
    Require(reread.entries == table.entries, "a saved table reads back the same");

    for (int i = 0; i < static_cast<int>(table.entries.size()); ++i) {
        const ControlEntry& entry = table.entries[static_cast<std::size_t>(i)];
        Require(table.FindControl(entry.name) >= i, "an entry's name finds it or a later namesake");
        Require(table.ControlInUse(entry.userAction, i) == 0 || !entry.userAction.empty(),
                "an empty action is never in use");
    }
    return 0;
}
