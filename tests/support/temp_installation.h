// A throw-away installation folder that ALTAVEX_HOME points at for the life of the object.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

class TempInstallation {
public:
    TempInstallation() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  ("altavex-support-" + std::to_string(::getpid()) + "-" + test->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        if (const char* old = std::getenv("ALTAVEX_HOME")) oldHome_ = old;
        ::setenv("ALTAVEX_HOME", folder_.c_str(), 1);
    }

    ~TempInstallation() {
        if (oldHome_.empty())
            ::unsetenv("ALTAVEX_HOME");
        else
            ::setenv("ALTAVEX_HOME", oldHome_.c_str(), 1);
        std::filesystem::remove_all(folder_);
    }

    const std::filesystem::path& folder() const { return folder_; }

    // Writes a file of the installation; `bytes` go to disk as they are (Windows-1252 where it matters).
    void Write(const std::filesystem::path& name, std::string_view bytes) const {
        const auto file = folder_ / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    void WriteSupportIni(std::string_view text) const { Write("support.ini", text); }

private:
    std::filesystem::path folder_;
    std::string oldHome_;
};
