// Helpers for tests of the hand-over between front end and game: environment variables set for
// one test, a scratch folder, and waiting for a file that another process writes.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>

namespace altavex::testing {

// Sets (or, with nullopt, removes) an environment variable until the end of the scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        if (value)
            ::setenv(name_.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ~ScopedEnvironment() {
        if (old_)
            ::setenv(name_.c_str(), old_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device random;
        dir_ = std::filesystem::temp_directory_path() / ("altavex-handover-" + std::to_string(random()));
        std::filesystem::create_directories(dir_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }
    void Write(const std::string& name, const std::string& bytes, bool executable = false) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        if (executable) {
            std::filesystem::permissions(dir_ / name, std::filesystem::perms::owner_exec,
                                         std::filesystem::perm_options::add);
        }
    }

private:
    std::filesystem::path dir_;
};

// Another process writes `file` last of all; waits (at most ten seconds) until it is there.
inline bool WaitForFile(const std::filesystem::path& file) {
    for (int i = 0; i < 1000; ++i) {
        if (std::filesystem::exists(file)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

inline std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace altavex::testing
