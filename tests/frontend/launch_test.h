// Tests that end in a launch: the game is /bin/true, started for real, and the launch record is
// read back from its file by offset.
#pragma once

#include "dialog_test.h"

#include "support/core/launch_files.h"
#include "support/hand_over_files.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace altavex::testing {

struct LaunchBytes {
    std::string bytes;
    std::int32_t Int(std::size_t offset) const {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes.at(offset + i));
        return static_cast<std::int32_t>(value);
    }
    std::string Text(std::size_t offset, std::size_t size) const { return bytes.substr(offset, size); }
};

// A blank-padded field.
inline std::string Padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}
// A field with terminator: the text, a zero byte, blanks.
inline std::string Terminated(const std::string& text, std::size_t width) {
    return Padded(text + '\0', width);
}

class LaunchTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        if (HasFatalFailure()) return;
        frontEnd->run().settings.exePath = "/bin";
        frontEnd->run().settings.exeFile = "true";
    }
    // The file the game was handed; empty when nothing was launched.
    LaunchBytes Launched() const {
        return {std::filesystem::exists(recordFile) ? FileBytes(recordFile) : std::string()};
    }

    ScratchFolder scratch;
    std::filesystem::path recordFile = scratch / "launch.rec";
    ScopedEnvironment launchFile{kLaunchRecordVariable, recordFile.string()};
};

}  // namespace altavex::testing
