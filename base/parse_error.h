// Why a reader refused a file: the line it stopped at and the reason, shared by every reader of
// the front end's and the support library's text files so that each names the faulty line alike.
#pragma once

#include <string>
#include <string_view>

namespace altavex {

struct ParseError {
    int line = 0;  // 1-based; 0 when the fault is not on one line (a required key missing, a missing file)
    std::string reason;

    // "line 7: map is longer than 31 bytes", or the reason alone when there is no line.
    std::string Detail() const;

    // The reader's message for a file of the format: "Invalid mission file: line 7: map is longer
    // than 31 bytes" for the format "mission file".
    std::string Message(std::string_view format) const;

    bool operator==(const ParseError&) const = default;
};

}  // namespace altavex
