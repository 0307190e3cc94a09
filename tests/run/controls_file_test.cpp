/*
 * Checks that ParseControlsText and ParseControlsFile turn the controls text into a ControlTable,
 * that FormatControlsText writes it back as a fixed header plus one line per bound action, and
 * that ControlTable's methods apply both to real files. Most tests build bindings with Entry and
 * then either compare the exact bytes written or read the written text again to prove nothing is
 * lost. Reading stops at the first bad line but keeps the entries before it. SaveControls uses the
 * readError this leaves to decide whether the file on disk may be replaced.
 */
#include "run/controls_file.h"

#include <gtest/gtest.h>

#include <random>

#include "temp_dir.h"

namespace altavex {
namespace {

using testing::ReadBytes;
using testing::TempDir;

// Written before every binding, with CR LF line ends; tests append expected lines to it or use its
// size to cut it off the written text.
const std::string kHeader =
    "//\r\n"
    "// Controls used in Korvane\r\n"
    "//\r\n"
    "// Format: UserAction, GameControl, Type, Effect, Min value, Max value, name string\r\n"
    "//\r\n"
    "//  UserAction:\r\n"
    "//    is a key, joystick or mouse action\r\n"
    "//  GameControl:\r\n"
    "//    is something controllable in game (like ailerons)\r\n"
    "//  Type:\r\n"
    "//    is the control action (e.g. press vs. toggle on keys)\r\n"
    "//  Effect:\r\n"
    "//    on keys is the value added to current value upon activation\r\n"
    "//    on joysticks is deadzone %. Default is 1.\r\n"
    "//    on joysticks used to control view. eg URGear is smoothing 0-32 max.\r\n"
    "//  Min:\r\n"
    "//    is the minimum control value (must be >= -127)\r\n"
    "//  Max:\r\n"
    "//     is the maximum control value (must be <= 127)\r\n"
    "//  Name: string used by front end\r\n"
    "\r\n";

// Only the action, name and numbers vary; the game control and type are always Ailerons and press.
ControlEntry Entry(std::string action, std::string name, std::int16_t effect = 10, std::int16_t min = -127,
                   std::int16_t max = 127) {
    ControlEntry entry;
    entry.userAction = std::move(action);
    entry.gameControl = "Ailerons";
    entry.type = "press";
    entry.effect = effect;
    entry.min = min;
    entry.max = max;
    entry.name = std::move(name);
    return entry;
}

TEST(ControlsFile, WritesTheHeaderAndEveryBinding) {
    ControlTable table;
    table.entries.push_back(Entry("Key Left", "Roll left"));
    table.entries.back().secondUserAction = "Joy1 X-";
    table.entries.push_back(Entry("None", "Roll right", 0, 0, 5));
    table.entries.push_back(Entry("", "Unbound"));
    // A second action repeats the whole line with that action first. Non-negative numbers get one
    // leading blank and negatives none, so 10 gives " 10" and -127 stays "-127".
    EXPECT_EQ(FormatControlsText(table), kHeader +
                                             "Key Left,Ailerons,press, 10,-127, 127,Roll left\r\n"
                                             "Joy1 X-,Ailerons,press, 10,-127, 127,Roll left\r\n"
                                             "None,Ailerons,press, 0, 0, 5,Roll right\r\n"
                                             ",Ailerons,press, 10,-127, 127,Unbound\r\n");
}

TEST(ControlsFile, ReadsBlanksCommentsAndShortAndLongLines) {
    ControlTable table;
    const std::int16_t count = ParseControlsText(
        "   // indented comment\r\n"
        "\r\n"
        "   Key A ,  Elevator,toggle, 1, -5,5,Pitch up \r\n"
        "Key B,Rudder,press,1,-5,5, // cut,Yaw\r\n"
        "Key C,Rudder,press,1,-5,5\r\n"
        "Key D,Flaps,press,2,0,3,Flaps,extra,more\n"
        "Key E,Gear,press,3,0,1,Gear",
        table);
    // Only Key A, Key D and Key E make entries: Key B's line reaches // before its name, Key C's
    // line has six fields, and Key D's extra fields are ignored.
    ASSERT_EQ(count, 3);
    const ControlEntry& pitch = table.entries[0];
    EXPECT_EQ(pitch.userAction, "Key A ");  // trailing blanks stay
    EXPECT_EQ(pitch.gameControl, "Elevator");
    EXPECT_EQ(pitch.type, "toggle");
    EXPECT_EQ(pitch.effect, 1);
    EXPECT_EQ(pitch.min, -5);
    EXPECT_EQ(pitch.max, 5);
    EXPECT_EQ(pitch.name, "Pitch up ");
    EXPECT_EQ(table.entries[1].name, "Flaps");
    EXPECT_EQ(table.entries[2].name, "Gear");
    // Numbers take the written form whatever blanks they were read with, while the action and name
    // keep their trailing blanks.
    const std::string body = FormatControlsText(table).substr(kHeader.size());
    EXPECT_EQ(body.substr(0, body.find('\n') + 1), "Key A ,Elevator,toggle, 1,-5, 5,Pitch up \r\n");
}

TEST(ControlsFile, TheSameNameBindsASecondActionAndTheLastOneWins) {
    ControlTable table;
    // The second and fourth lines repeat the name Roll left, so they only set the first entry's
    // second action. Their other fields, even a non-number effect, are not checked.
    ASSERT_EQ(ParseControlsText("Key Left,Ailerons,press,10,-127,127,Roll left\r\n"
                                "Joy1 X-,Ignored,x,not a number,0,0,Roll left\r\n"
                                "Key Q,Ailerons,press,10,-127,127,Roll right\r\n"
                                "Mouse X-,Ignored,x,0,0,0,Roll left\r\n",
                                table),
              2);
    EXPECT_EQ(table.entries[0].userAction, "Key Left");
    EXPECT_EQ(table.entries[0].secondUserAction, "Mouse X-");
    EXPECT_EQ(table.entries[0].gameControl, "Ailerons");

    // The written second line copies the first entry's fields, not the Ignored and x read beside
    // it.
    table.entries[0].secondUserAction = "Joy1 X-";
    EXPECT_EQ(FormatControlsText(table), kHeader +
                                             "Key Left,Ailerons,press, 10,-127, 127,Roll left\r\n"
                                             "Joy1 X-,Ailerons,press, 10,-127, 127,Roll left\r\n"
                                             "Key Q,Ailerons,press, 10,-127, 127,Roll right\r\n");
}

TEST(ControlsFile, WhatItWritesReadsBackTheSame) {
    ControlTable table;
    // The ends of the 16-bit range, with min above max, are accepted and kept.
    table.entries.push_back(Entry("Key Left ", "Roll left", -32768, 32767, 0));
    table.entries.back().secondUserAction = "Joy1 Button 2";
    table.entries.push_back(Entry("None", "Bomb bay"));
    const std::string text = FormatControlsText(table);
    ControlTable again;
    ASSERT_EQ(ParseControlsText(text, again), 2);
    EXPECT_EQ(FormatControlsText(again), text);
}

// Whatever table the reader makes of a file, writing it and reading that back gives the same
// table: a plain quit must never change the bindings. Files are made of the pieces that matter to
// the reader (commas, blanks, comments, every kind of line end, numbers with signs).
TEST(ControlsFile, WritingAnyTableTheReaderMakesReadsBackTheSame) {
    // Commas are listed three times so they come up more often.
    const char* const pieces[] = {"a",  "Key A", "b ", " ",  ",",  ",",   ",", "//",   "/",  "\r",
                                  "\n", "\r\n",  "1",  "-1", "+1", "+-1", "x", "None", "\t", "\xC9"};
    // A fixed seed makes every run try the same files, so a failure repeats.
    std::mt19937 random(12);
    // The first parse may stop at a bad line; only the table it kept must survive a write and a
    // second, error-free read.
    const auto check = [](const std::string& file) {
        ControlTable table;
        ParseControlsFile(file, table);
        const std::string written = FormatControlsText(table);
        ControlTable again;
        const ControlsParseResult result = ParseControlsFile(written, again);
        EXPECT_FALSE(result.error) << ::testing::PrintToString(file);
        EXPECT_EQ(again.entries, table.entries) << ::testing::PrintToString(file);
        // HasFailure covers the whole test, so after one failure every later call returns false.
        return !::testing::Test::HasFailure();
    };
    // Found by a fuzzer, kept as they were found.
    for (const char* file : {
             ",Ailerons,press,1,0,1,Roll\r\n",                          // empty first action
             ",Ailerons,press,1,0,1,Roll\r\nKey B,x,x,0,0,0,Roll\r\n",  // ... and a second one later
             "Key A,Ailerons,press,1,0,1,,more\r\n",                    // empty name
             "Key A,Ailerons,press,1,0,1,x\r// y,z\r\n",                // a CR inside a line
             "Key A,Ailerons,press,1,0,1,\r//x\r\n",
         }) {
        check(file);
    }
    for (int n = 0; n < 20000; ++n) {
        std::string file;
        const int count = 1 + static_cast<int>(random() % 60);
        for (int i = 0; i < count; ++i) {
            file += pieces[random() % std::size(pieces)];
        }
        // Stops at the first failing file so the output names only it.
        if (!check(file)) {
            break;
        }
    }
}

TEST(ControlsFile, ACommaOrLineBreakInAFieldCannotShiftTheLine) {
    ControlTable table;
    table.entries.push_back(Entry("Key ,", "Look\r\nback"));
    // Each comma, CR or LF in a field becomes one blank, so "Look\r\nback" is written as "Look
    // back" and the line keeps seven fields.
    EXPECT_EQ(FormatControlsText(table), kHeader + "Key  ,Ailerons,press, 10,-127, 127,Look  back\r\n");
}

TEST(ControlsFile, BadLinesStopReadingAndKeepWhatCameBefore) {
    const struct {
        const char* badLine;
        const char* reason;
        std::size_t entriesKept;
    } cases[] = {
        {"Key B,Rudder,press,x,0,0,Yaw", "effect \"x\" is not a whole number from -32768 to 32767", 1},
        {"Key B,Rudder,press,1,,0,Yaw", "min value \"\" is not a whole number from -32768 to 32767", 1},
        {"Key B,Rudder,press,1,0,40000,Yaw", "max value \"40000\" is not a whole number from -32768 to 32767", 1},
        {"Key B,Rudder,press,1.5,0,0,Yaw", "effect \"1.5\" is not a whole number from -32768 to 32767", 1},
        // The entry of the long line is made at its seventh field, before the eleventh is seen.
        {"Key B,Rudder,press,1,0,0,Yaw,8,9,10,11", "more than ten fields", 2},
    };
    for (const auto& c : cases) {
        ControlTable table;
        const ControlsParseResult result = ParseControlsFile(
            std::string("Key A,Elevator,press,1,-5,5,Pitch\r\n") + c.badLine + "\r\nKey C,Gear,press,1,0,1,Gear\r\n",
            table);
        EXPECT_EQ(result.count, -1) << c.badLine;
        ASSERT_TRUE(result.error.has_value());
        EXPECT_EQ(result.error->line, 2);
        EXPECT_EQ(result.error->reason, c.reason);
        EXPECT_EQ(table.entries.size(), c.entriesKept);
    }
    ControlTable table;
    // Blanks around a number, a plus sign and -0 are accepted, and ten fields are still allowed.
    EXPECT_EQ(ParseControlsText("Key B,Rudder,press, +7 ,-0,0,Yaw,8,9,10\r\n", table), 1);
    EXPECT_EQ(table.entries[0].effect, 7);
    // A plus followed by a minus is not a number, so the parse gives -1.
    EXPECT_EQ(ParseControlsText("Key B,Rudder,press,+-1,0,0,Yaw\r\n", table), -1);
}

TEST(ControlTable, FindsControlsAndActionsInUse) {
    ControlTable table;
    EXPECT_EQ(table.FindControl("Roll left"), -1);
    table.entries = {Entry("Key Left", "Roll left"), Entry("Key Right", "Roll right"), Entry("Key X", "Roll left")};
    table.entries[1].secondUserAction = "Joy1 X+";
    EXPECT_EQ(table.FindControl("Roll left"), 2);  // from the last entry backwards
    // Names are compared with case.
    EXPECT_EQ(table.FindControl("roll left"), -1);
    // Joy1 X+ is only entry 1's second action. It gives 1 with argument 0 and 0 with argument 1,
    // while Key Left, entry 0's first action, gives 1 with argument 1.
    EXPECT_EQ(table.ControlInUse("Joy1 X+", 0), 1);
    EXPECT_EQ(table.ControlInUse("Joy1 X+", 1), 0);
    EXPECT_EQ(table.ControlInUse("Key Left", 1), 1);
    EXPECT_EQ(table.ControlInUse("key left", 1), 0);
    EXPECT_EQ(table.ControlInUse("", 0), 0);
}

TEST(ControlTable, ReadsAndWritesFilesAsTheFrontEndNamesThem) {
    TempDir dir;
    dir.Write("Controls.INI", "Key \xC9,Ailerons,press,1,0,1,Gauche\r\n");
    ControlTable table;
    // The lower-case name after a backslash finds the mixed-case file, and the file's single byte
    // is read as É.
    EXPECT_EQ(table.ReadControls(dir.path().string() + "\\controls.ini"), 1);
    EXPECT_EQ(table.entries[0].userAction, "Key É");

    ASSERT_TRUE(table.WriteControls(dir.path().string() + "\\controls.ini"));
    // The write keeps the file's own name and turns É back into that single byte.
    EXPECT_EQ(ReadBytes(dir / "Controls.INI"), kHeader + "Key \xC9,Ailerons,press, 1, 0, 1,Gauche\r\n");
    EXPECT_FALSE(table.WriteControls(dir.path().string() + "\\no such folder\\controls.ini"));

    // A missing file gives -1 and leaves the table as it was.
    EXPECT_EQ(table.ReadControls(dir.path().string() + "\\missing.ini"), -1);
    EXPECT_EQ(table.entries.size(), 1u);
}

// A file cut short at a bad line keeps the bindings after it, unless the player changes one:
// then the new table is written and the old file kept beside it, once.
TEST(ControlTable, AFileNotReadWholeIsOnlyReplacedForThePlayersChangeAndThenKept) {
    TempDir dir;
    const std::string old =
        "Key A,Elevator,press,1,-5,5,Pitch\r\nKey B,Rudder,press,x,0,0,Yaw\r\nKey C,Gear,press,1,0,1,Gear\r\n";
    dir.Write("controls.ini", old);
    const std::string path = dir.path().string() + "\\controls.ini";
    ControlTable table;
    // Reading stops at the second line, keeping one entry, and readError records where.
    EXPECT_EQ(table.ReadControls(path), -1);
    ASSERT_TRUE(table.readError);
    EXPECT_EQ(table.readError->line, 2);

    // With no change by the player, the save leaves the file untouched and makes no backup, so the
    // Key C binding after the bad line survives.
    EXPECT_TRUE(table.SaveControls(path));
    EXPECT_EQ(ReadBytes(dir / "controls.ini"), old);
    EXPECT_FALSE(std::filesystem::exists(dir / "controls.ini.bak"));

    table.entries[0].userAction = "Key Z";
    table.changedByPlayer = true;
    // Once the player has changed a binding, the table is written and the old text is kept in
    // controls.ini.bak.
    EXPECT_TRUE(table.SaveControls(path));
    EXPECT_EQ(ReadBytes(dir / "controls.ini"), FormatControlsText(table));
    EXPECT_EQ(ReadBytes(dir / "controls.ini.bak"), old);

    table.entries[0].userAction = "Key Y";
    EXPECT_TRUE(table.SaveControls(path));
    EXPECT_EQ(ReadBytes(dir / "controls.ini.bak"), old);  // not replaced by the cut file

    // Read whole, or missing, the file is simply written.
    ControlTable whole;
    EXPECT_EQ(whole.ReadControls(path), 1);
    EXPECT_FALSE(whole.readError);
    // A missing file is not a read error, so saving to it simply writes.
    EXPECT_EQ(whole.ReadControls(dir.path().string() + "\\missing.ini"), -1);
    EXPECT_FALSE(whole.readError);
    EXPECT_TRUE(whole.SaveControls(dir.path().string() + "\\missing.ini"));
    EXPECT_TRUE(std::filesystem::exists(dir / "missing.ini"));
}

TEST(ControlTable, DefaultsReplaceTheTableOnlyWhenTheyCanBeRead) {
    TempDir dir;
    dir.Write("res/defcont.ini", "Key A,Elevator,press,1,-5,5,Pitch\r\n");
    dir.Write("res/broken.ini", "Key A,Elevator,press,1,-5,5,Pitch\r\nKey B,Rudder,press,x,0,0,Yaw\r\n");
    ControlTable table;
    table.entries = {Entry("Key Left", "Roll left"), Entry("Key Right", "Roll right"), Entry("Key Up", "Climb")};

    // A missing or partly bad defaults file returns false and leaves all three bindings.
    EXPECT_FALSE(table.ReplaceWithDefaults(dir.path().string() + "\\res\\missing.ini"));
    EXPECT_FALSE(table.ReplaceWithDefaults(dir.path().string() + "\\res\\broken.ini"));
    EXPECT_EQ(table.entries.size(), 3u);

    // A defaults file read whole replaces the table, so three entries become its one.
    ASSERT_TRUE(table.ReplaceWithDefaults(dir.path().string() + "\\res\\defcont.ini"));
    ASSERT_EQ(table.entries.size(), 1u);
    EXPECT_EQ(FormatControlsText(table), kHeader + "Key A,Elevator,press, 1,-5, 5,Pitch\r\n");
}

}  // namespace
}  // namespace altavex
