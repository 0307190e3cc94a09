// Handing texts to C callers: UTF-8 inside, Windows-1252 in their fixed buffers.
#pragma once

#include <cstddef>
#include <string_view>

namespace altavex {

// Copies utf8 as Windows-1252 into buffer, cut to capacity - 1 bytes, and a zero.
void CopyToCBuffer(char* buffer, std::size_t capacity, std::string_view utf8);

// Like CopyToCBuffer, but refuses (leaving an empty text) a text that would be cut or that has
// characters without a Windows-1252 form: for paths, where a changed text is a wrong one.
bool CopyExactToCBuffer(char* buffer, std::size_t capacity, std::string_view utf8);

}  // namespace altavex
