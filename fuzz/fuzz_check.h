// What a harness does when a property of a parser fails: it names the property and aborts, so
// that libFuzzer keeps the input as a crash like any sanitizer finding.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace altavex::fuzz {

inline void Require(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "Property failed: %s\n", property);
        std::abort();
    }
}

}  // namespace altavex::fuzz
