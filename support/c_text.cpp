/*
 * Writes UTF-8 text as zero-terminated Windows-1252 into a caller's fixed buffer: CopyToCBuffer
 * truncates, while CopyExactToCBuffer refuses text that would be cut, altered or ended early.
 */
#include "support/c_text.h"

#include <algorithm>
#include <string>

#include "base/text_encoding.h"

namespace altavex {

void CopyToCBuffer(char* buffer, std::size_t capacity, std::string_view utf8) {
    if (buffer == nullptr || capacity == 0) return;
    const std::string bytes = Utf8ToCp1252(utf8);
    // With capacity 5 and 7 converted bytes, 4 are copied and the last slot holds the zero.
    const std::size_t length = std::min(bytes.size(), capacity - 1);
    std::copy_n(bytes.begin(), length, buffer);
    buffer[length] = '\0';
}

bool CopyExactToCBuffer(char* buffer, std::size_t capacity, std::string_view utf8) {
    if (buffer == nullptr || capacity == 0) return false;
    const std::string bytes = Utf8ToCp1252(utf8);
    if (bytes.size() >= capacity || Cp1252ToUtf8(bytes) != utf8 || bytes.find('\0') != std::string::npos) {
        buffer[0] = '\0';
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), buffer);
    buffer[bytes.size()] = '\0';
    return true;
}

}  // namespace altavex
