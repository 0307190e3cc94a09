// A real mosquitto on loopback for the directory tests, and a reader of the retained listings a
// broker holds. Tests run in a network namespace of their own in which only loopback exists.
#pragma once

#include <fcntl.h>
#include <mosquitto.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>

namespace altavex::testing {

using namespace std::chrono_literals;

// Whether something accepts connections on 127.0.0.1:port now.
inline bool Listening(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool open = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return open;
}

// A socket of `type` bound to 127.0.0.1:port that nobody reads, or -1.
inline int SilentLoopbackSocket(int type, int port) {
    const int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        (type == SOCK_STREAM && listen(fd, 4) != 0)) {
        close(fd);
        return -1;
    }
    return fd;
}

// The resident memory of a process, in KiB (0 when it cannot be read).
inline long ResidentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Waits until `done` holds, looking every 20 ms, for at most `limit`.
template <typename Done>
bool WaitUntil(Done done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// mosquitto -c CONFIG started in `folder`, its output in folder/broker.log.
class Broker {
public:
    Broker(const std::filesystem::path& folder, const std::string& config, int port) {
        const std::string log = (folder / "broker.log").string();
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            if (chdir(folder.c_str()) != 0) _exit(126);
            execl(ALTAVEX_MOSQUITTO, ALTAVEX_MOSQUITTO, "-c", config.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out);
        if (!WaitUntil([&] { return Listening(port); }, 10s)) throw std::runtime_error("the broker did not start");
    }
    ~Broker() { Stop(); }
    pid_t Pid() const { return pid_; }
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

private:
    pid_t pid_ = 0;
};

// The retained listings on a broker, topic to payload, read the way the lister reads them: up
// to the marker published after the subscription.
inline std::map<std::string, std::string> RetainedListings(int port, const std::string& cafile = "",
                                                           const std::string& host = "127.0.0.1") {
    struct State {
        std::map<std::string, std::string> listings;
        bool done = false;
    } state;
    mosquitto_lib_init();
    struct mosquitto* client = mosquitto_new("avxtestreader", true, &state);
    if (!cafile.empty()) mosquitto_tls_set(client, cafile.c_str(), nullptr, nullptr, nullptr, nullptr);
    mosquitto_connect_callback_set(client, [](struct mosquitto* c, void*, int) {
        mosquitto_subscribe(c, nullptr, "altavex/v1/sessions/+", 0);
    });
    mosquitto_subscribe_callback_set(client, [](struct mosquitto* c, void*, int, int, const int*) {
        mosquitto_publish(c, nullptr, "altavex/v1/sessions/avxtestreader", 1, "-", 0, false);
    });
    mosquitto_message_callback_set(client, [](struct mosquitto*, void* user, const struct mosquitto_message* m) {
        auto& s = *static_cast<State*>(user);
        if (std::string(m->topic) == "altavex/v1/sessions/avxtestreader")
            s.done = true;
        else if (m->retain && m->payloadlen > 0)
            s.listings[m->topic] = std::string(static_cast<const char*>(m->payload), m->payloadlen);
    });
    if (mosquitto_connect(client, host.c_str(), port, 10) == MOSQ_ERR_SUCCESS) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!state.done && std::chrono::steady_clock::now() < deadline)
            if (mosquitto_loop(client, 100, 1) != MOSQ_ERR_SUCCESS) break;
    }
    mosquitto_destroy(client);
    if (!state.done) throw std::runtime_error("the broker did not hand its listings over");
    return state.listings;
}

}  // namespace altavex::testing
