// A session_peer process (tests/session/session_peer.cpp) for the tests in which programs on the
// shared support library meet on loopback: its standard input and output on pipes, its lines
// waited for with a limit, never with fixed sleeps.
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace altavex::testing {

// A session_peer process, its standard input and output on pipes.
class Peer {
public:
    Peer(const std::string& role, const std::string& name, const std::filesystem::path& database)
        : Peer(std::vector<std::string>{role, name, database.string()}) {}
    // session_peer with these arguments, in this process's environment.
    explicit Peer(std::vector<std::string> arguments) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string program = ALTAVEX_SESSION_PEER;
        std::vector<std::string> args = {program};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("spawn");
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        output_ = out[0];
    }
    ~Peer() {
        Kill();
        close(input_);
        close(output_);
    }

    void Send(const std::string& command) {
        const std::string line = command + "\n";
        ASSERT_EQ(static_cast<ssize_t>(line.size()), write(input_, line.data(), line.size()));
    }

    // Holds the whole process still, its network included, as a machine that stalls does.
    void Stop() { kill(pid_, SIGSTOP); }
    void Continue() { kill(pid_, SIGCONT); }

    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

    // The first line from `from` on that starts with prefix, waiting for it at most `limit`.
    std::optional<std::size_t> WaitFor(std::string_view prefix, std::chrono::milliseconds limit, std::size_t from = 0) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            for (std::size_t i = from; i < lines.size(); ++i)
                if (lines[i].rfind(prefix, 0) == 0) return i;
            from = lines.size();
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0) return std::nullopt;
            pollfd wait{output_, POLLIN, 0};
            if (poll(&wait, 1, static_cast<int>(left)) <= 0) continue;
            char chunk[512];
            const ssize_t got = read(output_, chunk, sizeof chunk);
            if (got <= 0) return std::nullopt;
            pending_.append(chunk, static_cast<std::size_t>(got));
            for (std::size_t end; (end = pending_.find('\n')) != std::string::npos; pending_.erase(0, end + 1))
                lines.push_back(pending_.substr(0, end));
        }
    }

    std::string Line(std::size_t i) const { return lines.at(i); }
    // The kinds of the first n messages it read.
    std::vector<int> ReceivedKinds(std::size_t n) const {
        std::vector<int> kinds;
        for (const std::string& line : lines)
            if (line.rfind("RECV ", 0) == 0 && kinds.size() < n) kinds.push_back(std::stoi(line.substr(5)));
        return kinds;
    }

    std::vector<std::string> lines;

private:
    pid_t pid_ = 0;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
};

}  // namespace altavex::testing
