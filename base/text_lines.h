// Splitting text into lines the way every reader of this program's text files does, so that the
// front end, the game and the data tools never disagree on where a line ends.
#pragma once

#include <string_view>
#include <vector>

namespace altavex {

// Lines end at CR LF, LF or a lone CR (files saved by old Mac editors); the line ends are not
// part of the lines, and a final line end does not start another, empty line.
std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace altavex
