// The hand-over between front end and game through the support library: the launch record file
// and the start of the game, the sealed return record, and the game's side of both.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sys/wait.h>

#include <array>
#include <cstring>

#include "hand_over_files.h"
#include "temp_dir.h"
#include "support/core/launch_files.h"
#include "support/korsupport.h"
#include "support/records/front_end_return_record.h"
#include "support/records/game_launch_record.h"

namespace altavex::testing {
namespace {

namespace fs = std::filesystem;

// Builds an encoded return record with fixed settings, varying only cloud detail so tests can tell
// records apart.
std::array<std::uint8_t, kFrontEndReturnRecordSize> ReturnRecordBytes(std::int32_t cloudDetail) {
    FrontEndReturnRecord record;
    record.gameMode = 4;
    record.soundVolume = 6;
    record.musicVolume = 2;
    record.screenMode = 3;
    record.cloudDetail = cloudDetail;
    return EncodeFrontEndReturnRecord(record);
}

// This is the record as the return file holds it: the encoded bytes sealed with a CRC.
std::string Sealed(std::int32_t cloudDetail) {
    return SealReturnRecord(ReturnRecordBytes(cloudDetail));
}

// Runs of blanks separate words, and leading or trailing blanks add none. A command of only blanks
// yields no program at all.
TEST(GameCommand, SplitsAtBlanksIntoProgramAndArguments) {
    const struct {
        const char* command;
        std::vector<std::string> words;
    } cases[] = {
        {"korvane -pX", {"korvane", "-pX"}},
        {"korvane", {"korvane"}},
        {"  korvane   -pX  -q ", {"korvane", "-pX", "-q"}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitCommand(c.command), c.words) << '"' << c.command << '"';
}

// A program present in the game folder is taken from there. A bare name the game folder lacks is
// looked for in the third argument's folder. A name with a folder part stays under the game folder
// even when missing, and an absolute path is kept as it is.
TEST(GameCommand, ABareNameTheGameFolderLacksIsTheProgramBesideTheFrontEnd) {
    TempDir dir;
    dir.Write("games/korvane", "");
    dir.Write("player/own_game", "");
    fs::create_directories(dir / "empty");
    const struct {
        fs::path gameFolder;
        const char* program;
        fs::path expected;
    } cases[] = {
        {dir / "player", "own_game", dir / "player/own_game"},
        {dir / "empty", "korvane", dir / "games/korvane"},
        {dir / "empty", "bin/korvane", dir / "empty/bin/korvane"},
        {dir / "empty", "missing", dir / "empty/missing"},
        {dir / "empty", "/usr/games/korvane", "/usr/games/korvane"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameProgram(c.gameFolder, c.program, dir / "games"), c.expected) << c.program;
}

TEST(ReturnFile, IsCheckedForLengthChecksumAndSize) {
    const std::string good = Sealed(2);
    // Sealing appends exactly four bytes, the CRC checked below.
    ASSERT_EQ(good.size(), kFrontEndReturnRecordSize + 4);
    EXPECT_EQ(CheckReturnFile(good, kFrontEndReturnRecordSize), kHandOverOk);

    // Changing any byte under the CRC, or of the CRC itself, must be caught.
    std::string flipped = good;
    flipped[1268] ^= 0x01;  // cloud detail changed after sealing
    std::string wrongCrc = good;
    // Flipping a bit of the last byte alters the CRC itself.
    wrongCrc.back() ^= 0x40;
    auto unsized = ReturnRecordBytes(2);
    unsized[0] = 0;  // sealed correctly, but not a record of 1668 bytes
    // Every file of the wrong length, even the bare record without its CRC, is reported as
    // kRecordFileWrongLength. kRecordWrongSizeField is reported only for a file that is correctly
    // sealed.
    const struct {
        const char* what;
        std::string bytes;
        std::int32_t result;
    } cases[] = {
        {"empty", "", kRecordFileWrongLength},
        {"short by one", good.substr(0, good.size() - 1), kRecordFileWrongLength},
        {"record without its CRC", good.substr(0, kFrontEndReturnRecordSize), kRecordFileWrongLength},
        {"one byte more", good + "x", kRecordFileWrongLength},
        {"changed record", flipped, kRecordChecksumMismatch},
        {"changed CRC", wrongCrc, kRecordChecksumMismatch},
        {"wrong size field", SealReturnRecord(unsized), kRecordWrongSizeField},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckReturnFile(c.bytes, kFrontEndReturnRecordSize), c.result) << c.what;
}

// ReturnRecordFile uses the path in kReturnRecordVariable when it is set. Unset, it falls back to
// altavex-return.rec in XDG_RUNTIME_DIR, the same folder as the launch record file.
TEST(ReturnFile, IsNamedByItsVariableOrLiesInTheRuntimeFolder) {
    ScratchFolder scratch;
    {
        // The variable is scoped so it is restored before the next step removes it.
        ScopedEnvironment named(kReturnRecordVariable, (scratch / "back.rec").string());
        EXPECT_EQ(ReturnRecordFile(), scratch / "back.rec");
    }
    ScopedEnvironment unnamed(kReturnRecordVariable, std::nullopt);
    ScopedEnvironment runtime("XDG_RUNTIME_DIR", scratch.dir().string());
    EXPECT_EQ(ReturnRecordFile(), scratch / "altavex-return.rec");
    EXPECT_EQ(LaunchRecordFile().parent_path(), scratch.dir());
}

// Gives each test its own scratch folder, with kReturnRecordVariable pointing at return.rec inside
// it. Members are built in declaration order, so scratch exists before file takes a path from it.
class ReturnRecordTest : public ::testing::Test {
protected:
    ScratchFolder scratch;
    ScopedEnvironment file{kReturnRecordVariable, (scratch / "return.rec").string()};
    std::array<std::uint8_t, kFrontEndReturnRecordSize> record{};

    // The caller presets the first four bytes of its buffer with the record size it expects, as a
    // native int32. A preset that differs from kFrontEndReturnRecordSize is refused with
    // kWrongPresetSize.
    void Preset(std::int32_t size = kFrontEndReturnRecordSize) { std::memcpy(record.data(), &size, 4); }
};

TEST_F(ReturnRecordTest, TheGameWritesItAndTheFrontEndReadsItOnce) {
    const auto written = ReturnRecordBytes(3);
    // SetFrontEndParams writes exactly what SealReturnRecord makes of the bytes.
    ASSERT_EQ(SetFrontEndParams(written.data()), kHandOverOk);
    EXPECT_EQ(FileBytes(scratch / "return.rec"), SealReturnRecord(written));

    Preset();
    // A successful read copies the record into the caller's buffer and deletes the file, so the
    // next read reports it missing.
    ASSERT_EQ(GetFrontEndParams(record.data()), kHandOverOk);
    EXPECT_EQ(record, written);
    EXPECT_FALSE(fs::exists(scratch / "return.rec"));

    Preset();
    EXPECT_EQ(GetFrontEndParams(record.data()), kRecordFileMissing);
}

TEST_F(ReturnRecordTest, AFailedReadLeavesTheCallersRecordAlone) {
    std::string bad = Sealed(3);
    bad[1000] = 9;  // the volume changed behind the CRC's back
    scratch.Write("return.rec", bad);
    Preset();
    const auto before = record;
    // A failed check neither touches the caller's buffer nor deletes the file.
    EXPECT_EQ(GetFrontEndParams(record.data()), kRecordChecksumMismatch);
    EXPECT_EQ(record, before);
    EXPECT_TRUE(fs::exists(scratch / "return.rec"));

    scratch.Write("return.rec", Sealed(3));
    // A preset of 1667, one short of the record size, is refused even though the file itself is
    // good.
    Preset(1667);
    EXPECT_EQ(GetFrontEndParams(record.data()), kWrongPresetSize);
    EXPECT_EQ(GetFrontEndParams(nullptr), kNoRecord);

    // The game cannot hand back a record that does not carry its size.
    auto unsized = ReturnRecordBytes(3);
    // Byte 0 is the start of the size field the preset also uses, so setting it to 1 gives the
    // record the wrong size.
    unsized[0] = 1;
    EXPECT_NE(SetFrontEndParams(unsized.data()), kHandOverOk);
    EXPECT_EQ(SetFrontEndParams(nullptr), kNoRecord);
}

// The record files are named from outside: whatever lies there, reading never blocks and never
// takes more than a record's worth of bytes.
TEST_F(ReturnRecordTest, AFifoADeviceOrAHugeFileIsTheWrongLengthAtOnce) {
    // Each of these paths either never ends, blocks, overruns a record or is not a file: a FIFO
    // with no writer, /dev/zero, a file a mebibyte longer than a sealed record, and a folder.
    const std::string fifo = (scratch / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    scratch.Write("huge.rec", Sealed(3) + std::string(1 << 20, 'x'));
    fs::create_directories(scratch / "folder.rec");
    // Both readers, for the return record and for the launch record, are pointed at each path in
    // turn.
    for (const std::string& path :
         {fifo, std::string("/dev/zero"), (scratch / "huge.rec").string(), (scratch / "folder.rec").string()}) {
        ScopedEnvironment named(kReturnRecordVariable, path);
        Preset();
        EXPECT_EQ(GetFrontEndParams(record.data()), kRecordFileWrongLength) << path;
        ScopedEnvironment launch(kLaunchRecordVariable, path);
        std::array<std::uint8_t, kGameLaunchRecordSize> read{};
        EXPECT_EQ(GetGameParams(read.data()), kRecordFileWrongLength) << path;
    }
    // The failed read leaves the FIFO where it found it.
    EXPECT_TRUE(fs::exists(fifo));
}

// A stand-in game that reports where it ran, its arguments and the record it was handed.
constexpr const char* kReportingGame = R"(#!/bin/sh
{ pwd; for a in "$@"; do echo "arg:$a"; done; } > report.tmp
cp "$ALTAVEX_LAUNCH_RECORD" record.copy
mv report.tmp report
)";

// Encodes a launch record whose directory and command vary per test. The text fields carry their
// terminators, and the mission and game mode are fixed.
std::array<std::uint8_t, kGameLaunchRecordSize> LaunchBytes(const std::string& directory, const std::string& command) {
    GameLaunchRecord launch;
    launch.gameDirectory = {directory, TextForm::WithTerminator};
    launch.gameCommand = {command, TextForm::WithTerminator};
    launch.missionFile = {"missions\\dover.msn", TextForm::WithTerminator};
    launch.gameMode = 4;
    return EncodeGameLaunchRecord(launch);
}

// Points kLaunchRecordVariable at launch.rec in a per-test scratch folder, the path StartGame and
// GetGameParams use.
class StartGameTest : public ::testing::Test {
protected:
    ScratchFolder scratch;
    ScopedEnvironment file{kLaunchRecordVariable, (scratch / "launch.rec").string()};
};

TEST_F(StartGameTest, RunsTheCommandInTheGameDirectoryWithTheRecord) {
    fs::create_directories(scratch / "game");
    // The script writes its report under a temporary name and renames it last, so once report
    // exists it is complete.
    std::ofstream(scratch / "game" / "fakegame") << kReportingGame;
    fs::permissions(scratch / "game" / "fakegame", fs::perms::owner_exec, fs::perm_options::add);
    const auto bytes = LaunchBytes((scratch / "game").string(), "fakegame -pX  two words");

    // The game runs as its own process, so the test waits up to ten seconds for its report.
    ASSERT_EQ(StartGame(0, bytes.data()), kHandOverOk);
    ASSERT_TRUE(WaitForFile(scratch / "game" / "report"));
    // The program ran in the game directory, and the doubled blank in the command produced no
    // empty argument.
    EXPECT_EQ(FileBytes(scratch / "game" / "report"), (scratch / "game").string() + "\narg:-pX\narg:two\narg:words\n");
    const std::string copy = FileBytes(scratch / "game" / "record.copy");
    // The launch record the game found is byte for byte the one handed to StartGame.
    EXPECT_EQ(copy, std::string(bytes.begin(), bytes.end()));
}

TEST_F(StartGameTest, ARelativeGameDirectoryIsTakenFromTheWorkingDirectory) {
    fs::create_directories(scratch / "game");
    std::ofstream(scratch / "game" / "fakegame") << kReportingGame;
    fs::permissions(scratch / "game" / "fakegame", fs::perms::owner_exec, fs::perm_options::add);
    // The working directory is changed only around StartGame and restored before any assertion can
    // end the test early.
    const fs::path previous = fs::current_path();
    fs::current_path(scratch.dir());
    const auto bytes = LaunchBytes("game", "fakegame -pX");
    const std::int32_t result = StartGame(0, bytes.data());
    fs::current_path(previous);

    ASSERT_EQ(result, kHandOverOk);
    ASSERT_TRUE(WaitForFile(scratch / "game" / "report"));
    EXPECT_EQ(FileBytes(scratch / "game" / "report"), (scratch / "game").string() + "\narg:-pX\n");
}

// A missing or non-executable program gives kGameNotStarted, and a blank command gives
// kNoGameCommand. In every case no launch record is left behind.
TEST_F(StartGameTest, AGameThatCannotRunIsReportedAndLeavesNoRecord) {
    scratch.Write("not-executable", "#!/bin/sh\n");
    const struct {
        const char* command;
        std::int32_t result;
    } cases[] = {
        {"missing-game -pX", kGameNotStarted},
        {"not-executable -pX", kGameNotStarted},
        {"   ", kNoGameCommand},
    };
    for (const auto& c : cases) {
        const auto bytes = LaunchBytes(scratch.dir().string(), c.command);
        EXPECT_EQ(StartGame(0, bytes.data()), c.result) << c.command;
        EXPECT_FALSE(fs::exists(scratch / "launch.rec")) << c.command;
    }
    // A game directory that does not exist stops even a command such as true from starting.
    const auto missingFolder = LaunchBytes((scratch / "nowhere").string(), "true");
    EXPECT_EQ(StartGame(0, missingFolder.data()), kGameNotStarted);
    EXPECT_EQ(StartGame(0, nullptr), kNoRecord);
}

TEST_F(StartGameTest, TheGameReadsItsRecordOnce) {
    // GetGameParams reads launch.rec once and deletes it; a file one byte short is the wrong
    // length.
    const auto bytes = LaunchBytes("/usr/games", "korvane -pX");
    scratch.Write("launch.rec", std::string(bytes.begin(), bytes.end()));
    std::array<std::uint8_t, kGameLaunchRecordSize> read{};
    ASSERT_EQ(GetGameParams(read.data()), kHandOverOk);
    EXPECT_EQ(read, bytes);
    EXPECT_EQ(GetGameParams(read.data()), kRecordFileMissing);

    scratch.Write("launch.rec", std::string(bytes.begin(), bytes.end() - 1));
    EXPECT_EQ(GetGameParams(read.data()), kRecordFileWrongLength);
    EXPECT_EQ(GetGameParams(nullptr), kNoRecord);
}

// StartProcess returns 0 and stores the child's pid on success. It returns an errno value such as
// ENOENT when the program cannot be found, and the pid pointer may be left out.
TEST(StartProcess, ReportsTheProcessAndFailedStarts) {
    ScratchFolder scratch;
    int pid = 0;
    ASSERT_EQ(StartProcess({"/bin/sh", {"-c", "exit 7"}, scratch.dir(), {}}, &pid), 0);
    int status = 0;
    // The test reaps the child itself and checks that exit status 7 comes through.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_EQ(WEXITSTATUS(status), 7);
    EXPECT_EQ(StartProcess({"no-such-program", {}, scratch.dir(), {}}), ENOENT);
}

}  // namespace
}  // namespace altavex::testing
