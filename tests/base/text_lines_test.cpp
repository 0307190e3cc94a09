/*
 * Checks that SplitLines ends a line at CRLF, LF or a lone CR, and that a final line end adds no
 * empty line after it.
 */
#include "base/text_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace altavex {
namespace {

TEST(SplitLines, EndsALineAtCrLfLfOrALoneCr) {
    const struct {
        const char* text;
        std::vector<std::string_view> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\n\rb", {"a", "", "b"}},  // LF then CR: two line ends
        {"a\r\r\nb", {"a", "", "b"}},
        {"\n\n", {"", ""}},
        {"a\rb\r", {"a", "b"}},
    };
    for (const auto& c : cases) {
        // A failure prints the input as an escaped string, so the CRs and LFs show which case
        // broke.
        EXPECT_EQ(SplitLines(c.text), c.lines) << testing::PrintToString(std::string(c.text));
    }
}

}  // namespace
}  // namespace altavex
