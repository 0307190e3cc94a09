/*
 * Reads and edits INI-style profile text line by line, keeping every line it does not change. Each
 * line is classified as a section header, a key line or other, and section and key names are
 * matched case-blind, so a repeated section of the same name is searched too. Files are read as
 * Windows-1252 and parsed as UTF-8, then converted back for writing, which goes through
 * WriteFileAtomically.
 */
#include "base/ini_profile.h"

#include <vector>

#include "base/letter_case.h"
#include "base/text_encoding.h"
#include "base/text_lines.h"

namespace altavex {
namespace {

enum class LineKind {
    kSection,  // "[name]"
    kKey,      // "key=value"
    kOther,    // comments, empty lines and anything else: kept, never matched
};

struct ProfileLine {
    LineKind kind = LineKind::kOther;
    std::string_view name;   // section name or key, trimmed
    std::string_view value;  // value of a key line, trimmed
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The profile calls drop one pair of matching quotes around a value: "7" and '7' read as 7.
std::string_view Unquote(std::string_view value) {
    // Only one pair, and only when both ends are the same quote: '7" stays as written.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

ProfileLine Classify(std::string_view line) {
    const std::string_view text = Trim(line);
    ProfileLine result;
    // A line starting with ';' is a comment; so is any line with neither '[' first nor an '='.
    if (text.empty() || text.front() == ';') {
        return result;
    }
    if (text.front() == '[') {
        // A missing ']' takes the rest of the line as the name, and text after ']' is ignored: "[
        // Game ] x" gives "Game".
        const std::size_t close = text.find(']');
        result.kind = LineKind::kSection;
        result.name = Trim(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        return result;
    }
    // Split at the first '=', so a value may itself hold '='; a line starting with '=' gives an
    // empty key.
    const std::size_t equals = text.find('=');
    if (equals != std::string_view::npos) {
        result.kind = LineKind::kKey;
        result.name = Trim(text.substr(0, equals));
        result.value = Trim(text.substr(equals + 1));
    }
    return result;
}

// CR and LF become blanks so a section, key or value cannot spill onto a line of its own.
std::string OneLine(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return result;
}

}  // namespace

std::optional<std::string> FindProfileValue(std::string_view fileText, std::string_view section, std::string_view key) {
    bool inSection = false;
    // The first matching key wins across all sections of that name; a key before any section
    // header is never found.
    for (const std::string_view line : SplitLines(fileText)) {
        const ProfileLine parsed = Classify(line);
        if (parsed.kind == LineKind::kSection) {
            inSection = EqualsIgnoringCase(parsed.name, section);
        } else if (inSection && parsed.kind == LineKind::kKey && EqualsIgnoringCase(parsed.name, key)) {
            return std::string(Unquote(parsed.value));
        }
    }
    return std::nullopt;
}

std::string SetProfileValue(std::string_view fileText, std::string_view section, std::string_view key,
                            std::string_view value) {
    const std::string cleanSection = OneLine(section);
    const std::string cleanKey = OneLine(key);
    const std::string cleanValue = OneLine(value);

    std::vector<std::string> lines;
    for (const std::string_view line : SplitLines(fileText)) {
        lines.emplace_back(line);
    }

    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t keyLine = kNone;
    std::size_t endOfFirstSection = kNone;  // last non-empty line of the first matching section
    bool inSection = false;
    bool inFirstSection = false;
    // The scan stops once the key is found; endOfFirstSection matters only when it is not.
    for (std::size_t i = 0; i < lines.size() && keyLine == kNone; ++i) {
        const ProfileLine parsed = Classify(lines[i]);
        if (parsed.kind == LineKind::kSection) {
            inSection = EqualsIgnoringCase(parsed.name, cleanSection);
            // Only the first matching section records its end, but later ones of the same name are
            // still searched for the key.
            inFirstSection = inSection && endOfFirstSection == kNone;
            if (inFirstSection) {
                // Starting at the header puts a new key straight under it when the first section
                // is empty.
                endOfFirstSection = i;
            }
            continue;
        }
        if (inSection && parsed.kind == LineKind::kKey && EqualsIgnoringCase(parsed.name, cleanKey)) {
            keyLine = i;
        }
        // Blank lines do not move the end, so a new key follows the section's last non-blank line
        // rather than the blanks before the next section.
        if (inFirstSection && !Trim(lines[i]).empty()) {
            endOfFirstSection = i;
        }
    }

    if (keyLine != kNone) {
        // Keep the key as the file spells it.
        lines[keyLine] = std::string(Classify(lines[keyLine]).name) + "=" + cleanValue;
    } else if (endOfFirstSection != kNone) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(endOfFirstSection + 1), cleanKey + "=" + cleanValue);
    } else {
        // With neither the key nor the section present, both are added at the end.
        lines.push_back("[" + cleanSection + "]");
        lines.push_back(cleanKey + "=" + cleanValue);
    }

    std::string result;
    for (const std::string& line : lines) {
        result += line;
        // Every line, the last included, ends in CR LF, whatever line ends the input had.
        result += "\r\n";
    }
    return result;
}

std::string ReadProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                              std::string_view defaultValue) {
    const std::optional<std::string> bytes = ReadFileBytes(file);
    if (!bytes) {
        return std::string(defaultValue);
    }
    // Parsing the Windows-1252 bytes as UTF-8 text means the value returned is UTF-8.
    const std::optional<std::string> value = FindProfileValue(Cp1252ToUtf8(*bytes), section, key);
    return value ? *value : std::string(defaultValue);
}

bool WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value) {
    std::string oldText;
    std::error_code error;
    const bool exists = std::filesystem::exists(file, error);
    // A file that cannot even be looked at must not be taken for an absent one: that would
    // replace every other key in it with the one being written.
    if (error) {
        return false;
    }
    // A missing file starts from empty text, so the write creates it holding just this section and
    // key.
    if (exists) {
        const std::optional<std::string> bytes = ReadFileBytes(file);
        if (!bytes) {
            return false;
        }
        oldText = Cp1252ToUtf8(*bytes);
    }
    // Converting back to Windows-1252 keeps the file in the encoding it is read in.
    return WriteFileAtomically(file, Utf8ToCp1252(SetProfileValue(oldText, section, key, value)));
}

}  // namespace altavex
