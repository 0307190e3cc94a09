// The controls file binds keys, joystick and mouse actions to what can be controlled in the game.
// The game reads it too; the front end carries every field but the user actions through as it
// found them.
//
//   // comment                 lines whose first characters after blanks are "//"
//   UserAction,GameControl,Type,Effect,Min,Max,Name
//
// Lines end at CR LF, LF or a lone CR, and are written with CR LF.
// Fields are separated by commas and never quoted. Blanks before a field are dropped, blanks
// after it kept; a field starting with "//" ends the line. A line with fewer than seven fields
// adds nothing, fields after the seventh are ignored, and more than ten fields are an error.
// The same Name on a later line gives that entry its second user action (the last one wins).
// Effect, Min and Max of a new entry must be whole numbers that fit 16 bits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/parse_error.h"

namespace altavex {

struct ControlEntry {
    std::string gameControl;       // what is controlled in the game (file field 2)
    std::string userAction;        // first input bound to it (field 1); "None" when nothing is bound
    std::string secondUserAction;  // a second input bound to it, or empty
    std::string type;              // field 3
    std::int16_t effect = 0;       // field 4
    std::int16_t min = 0;          // field 5
    std::int16_t max = 0;          // field 6
    std::string name;              // field 7: shown on the controls screen; identifies the entry

    bool operator==(const ControlEntry&) const = default;
};

struct ControlTable {
    std::vector<ControlEntry> entries;  // the count is entries.size()

    // Why the last ReadControls did not read its file whole (line 0 when the file itself could
    // not be read), or nothing. The table then holds fewer bindings than the file.
    std::optional<ParseError> readError;
    // The player bound, cleared or reset a control since the file was read.
    bool changedByPlayer = false;

    void ResetControls();

    // Reads the file named as the front end names it ("dir\controls.ini"), replacing the table.
    // Returns the number of entries read, or -1 when the file cannot be read (the table is then
    // left alone) or holds an error (the entries before the error stay).
    std::int16_t ReadControls(std::string_view path);

    // Reads the file into a fresh table and takes it only when the whole file was read, so a
    // missing or broken defaults file never cuts down the bindings in use. Counts as the
    // player's change.
    bool ReplaceWithDefaults(std::string_view path);

    // Header and entries with CR LF line ends, replacing the file atomically; false when the file
    // cannot be written, and the old file is then kept.
    bool WriteControls(std::string_view path) const;

    // WriteControls, unless the file was not read whole: a table cut short at a bad line must not
    // replace the bindings after it. Then the file is left as it is while the player has changed
    // nothing, and otherwise kept beside the new one as "controls.ini.bak" before it is replaced.
    // True when the file holds the table (or was rightly left alone).
    bool SaveControls(std::string_view path);

    // Index of the entry with exactly this name, searching from the last entry to the first; -1
    // when there is none.
    int FindControl(std::string_view name) const;

    // 1 when an entry other than the one at index has action as its first or second user
    // action, else 0. An empty action is never in use: it only means "no second action".
    int ControlInUse(std::string_view action, int index) const;
};

struct ControlsParseResult {
    std::int16_t count = 0;           // entries read, or -1 on an error
    std::optional<ParseError> error;  // why reading stopped, with its line
};

// Reads the file's text (UTF-8) into table, replacing what it held.
ControlsParseResult ParseControlsFile(std::string_view text, ControlTable& table);

// ParseControlsFile giving the count only: the pure core of ReadControls.
std::int16_t ParseControlsText(std::string_view text, ControlTable& table);

// The file's text (UTF-8, CR LF line ends): the header, an empty line, then the entries.
std::string FormatControlsText(const ControlTable& table);

}  // namespace altavex
