// Files, records and network messages hold Windows-1252; inside the program every text is UTF-8.
// The conversion happens where bytes enter or leave the program, nowhere else.
#pragma once

#include <string>
#include <string_view>

namespace altavex {

// Every byte has a form: the five bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) become the control characters of the same number, so that reading and writing a
// file back gives the same bytes.
std::string Cp1252ToUtf8(std::string_view bytes);

// Characters without a Windows-1252 form, and bytes that are not valid UTF-8, become '?'.
std::string Utf8ToCp1252(std::string_view utf8);

}  // namespace altavex
