#include "run/controls_file.h"

#include <array>
#include <limits>

#include "base/bounded_read.h"
#include "base/file_io.h"
#include "base/file_names.h"
#include "base/number_text.h"
#include "base/text_encoding.h"
#include "base/text_lines.h"

namespace altavex {
namespace {

constexpr int kEntryFields = 7;
// Far beyond any real file (32767 entries of 7 fields); a larger one is not read at all.
constexpr std::size_t kMaxControlsFileBytes = 16 << 20;
constexpr int kMaxFields = 10;

// The header describes the format for whoever edits the file by hand; the game expects it as is.
constexpr std::array<std::string_view, 20> kHeader = {
    "//",
    "// Controls used in Korvane",
    "//",
    "// Format: UserAction, GameControl, Type, Effect, Min value, Max value, name string",
    "//",
    "//  UserAction:",
    "//    is a key, joystick or mouse action",
    "//  GameControl:",
    "//    is something controllable in game (like ailerons)",
    "//  Type:",
    "//    is the control action (e.g. press vs. toggle on keys)",
    "//  Effect:",
    "//    on keys is the value added to current value upon activation",
    "//    on joysticks is deadzone %. Default is 1.",
    "//    on joysticks used to control view. eg URGear is smoothing 0-32 max.",
    "//  Min:",
    "//    is the minimum control value (must be >= -127)",
    "//  Max:",
    "//     is the maximum control value (must be <= 127)",
    "//  Name: string used by front end",
};

const char* const kFieldTitles[] = {"user action", "game control", "type", "effect", "min value", "max value", "name"};

bool StartsWithComment(std::string_view text) {
    return text.size() >= 2 && text[0] == '/' && text[1] == '/';
}

// A whole number with an optional sign; trailing blanks are allowed, anything else is not.
std::optional<std::int16_t> ParseInt16(std::string_view field) {
    while (!field.empty() && field.back() == ' ') {
        field.remove_suffix(1);
    }
    const std::optional<long long> value = WholeNumber(field);
    if (!value || *value < std::numeric_limits<std::int16_t>::min() ||
        *value > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(*value);
}

// Adds the entry of one line's seven fields, or gives the reason it cannot.
std::optional<std::string> AddEntry(const std::array<std::string_view, kMaxFields>& fields, ControlTable& table) {
    const int existing = table.FindControl(fields[6]);
    if (existing >= 0) {
        table.entries[static_cast<std::size_t>(existing)].secondUserAction = std::string(fields[0]);
        return std::nullopt;
    }
    std::array<std::int16_t, 3> numbers{};
    for (int i = 0; i < 3; ++i) {
        const std::optional<std::int16_t> number = ParseInt16(fields[3 + i]);
        if (!number) {
            return std::string(kFieldTitles[3 + i]) + " \"" + std::string(fields[3 + i]) +
                   "\" is not a whole number from -32768 to 32767";
        }
        numbers[i] = *number;
    }
    ControlEntry entry;
    entry.userAction = std::string(fields[0]);
    entry.gameControl = std::string(fields[1]);
    entry.type = std::string(fields[2]);
    entry.effect = numbers[0];
    entry.min = numbers[1];
    entry.max = numbers[2];
    entry.name = std::string(fields[6]);
    table.entries.push_back(std::move(entry));
    return std::nullopt;
}

// Fields cannot hold commas or line breaks: written, they would shift or split the line.
std::string FieldText(std::string_view field) {
    std::string text(field);
    for (char& c : text) {
        if (c == ',' || c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return text;
}

// An empty name as the last field would vanish (nothing after the last comma is no field): one
// more comma makes the reader count it.
void AppendEntryLine(std::string& out, std::string_view action, const ControlEntry& entry) {
    out += FieldText(action) + "," + FieldText(entry.gameControl) + "," + FieldText(entry.type) + "," +
           NumberText(entry.effect) + "," + NumberText(entry.min) + "," + NumberText(entry.max) + "," +
           FieldText(entry.name) + (entry.name.empty() ? "," : "") + "\r\n";
}

}  // namespace

void ControlTable::ResetControls() {
    entries.clear();
}

std::int16_t ControlTable::ReadControls(std::string_view path) {
    changedByPlayer = false;
    const BoundedRead read = ReadRegularFile(NativePath(path).string(), kMaxControlsFileBytes);
    if (read.error) {
        // A missing file holds no bindings to lose; anything else there must not be replaced.
        readError = *read.error == BoundedReadError::Missing
                        ? std::nullopt
                        : std::optional<ParseError>(ParseError{0, BoundedReadErrorText(*read.error)});
        return -1;
    }
    ControlsParseResult result = ParseControlsFile(Cp1252ToUtf8(read.bytes), *this);
    readError = std::move(result.error);
    return result.count;
}

bool ControlTable::ReplaceWithDefaults(std::string_view path) {
    ControlTable defaults;
    if (defaults.ReadControls(path) < 0) {
        return false;
    }
    entries = std::move(defaults.entries);
    changedByPlayer = true;
    return true;
}

bool ControlTable::WriteControls(std::string_view path) const {
    return WriteFileAtomically(NativePath(path), Utf8ToCp1252(FormatControlsText(*this)));
}

bool ControlTable::SaveControls(std::string_view path) {
    const std::filesystem::path file = NativePath(path);
    if (readError) {
        if (!changedByPlayer) {
            return true;
        }
        const BoundedRead old = ReadRegularFile(file.string(), kMaxControlsFileBytes);
        std::filesystem::path backup = file;
        backup += ".bak";
        if (old.error ? *old.error != BoundedReadError::Missing : !WriteFileAtomically(backup, old.bytes)) {
            return false;
        }
    }
    if (!WriteControls(path)) {
        return false;
    }
    // The file now holds the whole table: later saves need no further copy, which would replace
    // the kept one with this file.
    readError.reset();
    return true;
}

int ControlTable::FindControl(std::string_view name) const {
    for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
        if (entries[static_cast<std::size_t>(i)].name == name) {
            return i;
        }
    }
    return -1;
}

int ControlTable::ControlInUse(std::string_view action, int index) const {
    if (action.empty()) {
        return 0;
    }
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        const ControlEntry& entry = entries[static_cast<std::size_t>(i)];
        if (i != index && (entry.userAction == action || entry.secondUserAction == action)) {
            return 1;
        }
    }
    return 0;
}

ControlsParseResult ParseControlsFile(std::string_view text, ControlTable& table) {
    table.ResetControls();
    int lineNumber = 0;
    for (std::string_view rest : SplitLines(text)) {
        ++lineNumber;

        std::array<std::string_view, kMaxFields> fields;
        int count = 0;
        while (!rest.empty() && !StartsWithComment(rest)) {
            if (rest.front() == ' ') {
                rest.remove_prefix(1);
                continue;
            }
            if (count == kMaxFields) {
                return {-1, ParseError{lineNumber, "more than ten fields"}};
            }
            const std::size_t comma = rest.find(',');
            fields[static_cast<std::size_t>(count++)] = rest.substr(0, comma);
            rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
            if (count == kEntryFields) {
                if (std::optional<std::string> reason = AddEntry(fields, table)) {
                    return {-1, ParseError{lineNumber, std::move(*reason)}};
                }
            }
        }
        if (table.entries.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
            return {-1, ParseError{lineNumber, "more than 32767 entries"}};
        }
    }
    return {static_cast<std::int16_t>(table.entries.size()), std::nullopt};
}

std::int16_t ParseControlsText(std::string_view text, ControlTable& table) {
    return ParseControlsFile(text, table).count;
}

std::string FormatControlsText(const ControlTable& table) {
    std::string out;
    for (const std::string_view line : kHeader) {
        out += line;
        out += "\r\n";
    }
    out += "\r\n";
    for (const ControlEntry& entry : table.entries) {
        // The first line is written even with an empty action: it holds the entry and its place,
        // and without it a second action would come back as the first.
        AppendEntryLine(out, entry.userAction, entry);
        if (!entry.secondUserAction.empty()) {
            AppendEntryLine(out, entry.secondUserAction, entry);
        }
    }
    return out;
}

}  // namespace altavex
