// The internet game list under a long list: a broker from the shipped configuration holding
// 10,000 retained listings, of which 100 are real hosts of this process and the rest point where
// nothing answers. Prints the time and the CPU time of one "Internet" listing beside a local
// network listing of the same 100 hosts, then of the forged listings alone once the hosts have
// closed (every listing handed over and asked). Goal: under 1 s and under 0.3 s CPU.
// Sends to loopback only: run it in a network namespace of its own (scripts/bench does).
#include <arpa/inet.h>
#include <mosquitto.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/net/directory_listing.h"
#include "support/net/session_engine.h"

namespace {

using namespace altavex;
using Clock = std::chrono::steady_clock;

constexpr int kHosts = 100;
constexpr int kListings = 10000;
constexpr int kPort = 1883;

NetworkSettings Settings(std::uint16_t discoveryPort) {
    NetworkSettings settings;
    settings.discoveryPort = discoveryPort;
    settings.gamePort = 0;
    settings.broadcast = "127.255.255.255";
    settings.listWaitMs = 500;
    // Only loopback exists here: no router to ask for ports, and nothing to say about it.
    settings.portMapping = false;
    settings.directory.broker = "127.0.0.1:1883";
    return settings;
}

std::array<std::uint8_t, kProviderIdSize> Provider(SessionEngine& engine, std::int32_t index) {
    std::array<std::uint8_t, kProviderInfoSize> record{};
    engine.GetProvider(index, record);
    std::array<std::uint8_t, kProviderIdSize> id{};
    std::copy_n(record.begin() + kProviderId.offset, kProviderIdSize, id.begin());
    return id;
}

bool Listening() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(kPort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool open = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return open;
}

double ThreadCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Publishes the forged listings, retained, each under a topic of its own, and waits for the broker
// to take them all.
void PublishListings(int count) {
    struct State {
        int acknowledged = 0;
    } state;
    struct mosquitto* client = mosquitto_new("avxbenchfill", true, &state);
    mosquitto_publish_callback_set(client, [](struct mosquitto*, void* user, int) {
        ++static_cast<State*>(user)->acknowledged;
    });
    if (mosquitto_connect(client, "127.0.0.1", kPort, 30) != MOSQ_ERR_SUCCESS) return;
    int sent = 0;
    while (state.acknowledged < count) {
        // A few hundred under way at a time.
        while (sent < count && sent - state.acknowledged < 200) {
            const std::string address = "127.1." + std::to_string(sent / 250) + "." + std::to_string(sent % 250 + 1) + ":9";
            const std::string payload = EncodeListing({1, "Nobody " + std::to_string(sent), "gone.msn", address, 1, 8, true});
            char topic[48];
            std::snprintf(topic, sizeof topic, "altavex/v1/sessions/avx%016x", sent);
            mosquitto_publish(client, nullptr, topic, static_cast<int>(payload.size()), payload.data(), 1, true);
            ++sent;
        }
        if (mosquitto_loop(client, 1000, 1) != MOSQ_ERR_SUCCESS) break;
    }
    mosquitto_disconnect(client);
    mosquitto_destroy(client);
}

struct Figures {
    std::int32_t rows = 0;
    double seconds = 0;
    double cpu = 0;
    std::string problem;
};

Figures List(SessionEngine& engine) {
    std::vector<std::uint8_t> records(kSessionListCapacity * kSessionInfoSize);
    const auto start = Clock::now();
    const double cpu = ThreadCpuSeconds();
    Figures figures;
    figures.rows = engine.ListSessions(records);
    figures.cpu = ThreadCpuSeconds() - cpu;
    figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::string why;
    if (engine.LastProblem(why) == ListProblem::NoDirectory) figures.problem = why;
    return figures;
}

}  // namespace

int main() {
    mosquitto_lib_init();
    // The shipped configuration without its ACL and its guard, so that one client may publish every
    // listing.
    const auto folder = std::filesystem::temp_directory_path() / ("altavex-directory-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ifstream shipped(std::string(ALTAVEX_DIRECTORY_CONFIG) + "/mosquitto.conf");
    std::ostringstream config;
    for (std::string line; std::getline(shipped, line);)
        if (line.rfind("acl_file", 0) != 0 && line.rfind("plugin", 0) != 0) config << line << '\n';
    std::ofstream(folder / "bench.conf") << config.str() << "user root\n";

    const pid_t broker = fork();
    if (broker == 0) {
        const std::string conf = (folder / "bench.conf").string();
        freopen("/dev/null", "w", stderr);
        freopen("/dev/null", "w", stdout);
        execl(ALTAVEX_MOSQUITTO, ALTAVEX_MOSQUITTO, "-c", conf.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    for (int i = 0; i < 500 && !Listening(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));

    std::vector<std::unique_ptr<SessionEngine>> hosts;
    for (int i = 0; i < kHosts; ++i) {
        auto host = std::make_unique<SessionEngine>(Settings(27720));
        host->Initialise(Provider(*host, 0));
        std::array<std::uint8_t, kNetGameInfoSize> info{};
        host->CreateSession("duel.msn", "Host " + std::to_string(i), info);
        host->CreatePlayer("Ann", info);
        hosts.push_back(std::move(host));
    }
    PublishListings(kListings - kHosts);

    SessionEngine lister(Settings(27720));
    lister.Initialise(Provider(lister, 0));
    const Figures local = List(lister);
    lister.Initialise(Provider(lister, 1));
    const Figures internet = List(lister);
    // Every host here shares 127.0.0.1: the internet list asks 32 of them and shows 4.
    std::printf("one listing of %d hosts (at most 33 rows; on the internet list at most 4 of one address):\n",
                kHosts);
    std::printf("  local network: %d rows in %.3f s, %.3f s CPU\n", local.rows, local.seconds, local.cpu);
    std::printf("  internet, %d retained listings: %d rows in %.3f s, %.3f s CPU%s%s\n", kListings, internet.rows,
                internet.seconds, internet.cpu, internet.problem.empty() ? "" : " - ", internet.problem.c_str());

    // The whole hand-over: with the hosts gone every listing is taken and asked, and the listing
    // waits out listwait for answers that never come.
    hosts.clear();
    const Figures none = List(lister);
    std::printf("  internet, the %d forged listings alone: %d rows in %.3f s (listwait 0.5 s of it), %.3f s CPU\n",
                kListings - kHosts, none.rows, none.seconds, none.cpu);
    kill(broker, SIGTERM);
    waitpid(broker, nullptr, 0);
    std::filesystem::remove_all(folder);
    return 0;
}
