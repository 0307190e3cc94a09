// One end of the router test, on the support library's C calls, in a process of its own:
//
//   router_peer host            hosts a session on the local network provider
//   router_peer join ADDRESS    keeps ADDRESS as a favourite, lists its server and joins the first game
//   router_peer list ADDRESS    keeps ADDRESS as a favourite and lists its server
//   router_peer join-internet   lists the internet game list of [directory] and joins the first game
//   router_peer stun PORT [A]   answers STUN binding requests with the sender's address, or with
//                               address A (a router behind another: its outside seen as A)
//
// It says on standard output what happens, one line each:
//   HOSTING waited_ms=N public=ADDRESS|none notice=N    after CreateSession and CreatePlayer
//                                                       (N: DPGetRouterNotice)
//   LIST n problem=N TEXT                      a listing's result and DPGetLastListProblem
//   JOINED | JOIN FAILED
//   RECV TEXT                                  a message received (bytes under 32 as <n>)
//   CLOSED                                     after "quit"
// and takes commands on standard input: "send TEXT", "public", "quit".
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "support/korsupport.h"

namespace {

constexpr int kProviderInfoSize = 144;
constexpr int kSessionInfoSize = 172;
constexpr int kNetGameInfoSize = 3236;

bool OpenProvider(int index) {
    unsigned char provider[kProviderInfoSize] = {};
    if (DPGetProviderList(index, provider) == 0) return false;
    return DPInitialise(provider + 128, 0) != 0;
}

void PrintPublic() {
    char address[64] = {};
    const int mapped = DPGetPublicAddress(address, sizeof address);
    std::printf("PUBLIC %d %s\n", mapped, mapped != 0 ? address : "none");
}

int List(unsigned char* sessions) {
    const int count = GetSessionListEx(sessions, 0);
    char why[256] = {};
    const int problem = DPGetLastListProblem(why, sizeof why);
    std::printf("LIST %d problem=%d %s\n", count, problem, why);
    return count;
}

// Messages in and commands out until "quit" or the end of standard input.
int Run() {
    std::string line;
    for (;;) {
        std::array<unsigned char, 300> buffer{};
        std::int32_t sender = 0;
        std::int32_t size = static_cast<std::int32_t>(buffer.size());
        while (DPReceive(&sender, buffer.data(), &size) == 0) {
            std::string text;
            for (int i = 0; i < size; ++i)
                text += buffer[i] >= 32 ? std::string(1, static_cast<char>(buffer[i])) : "<" + std::to_string(buffer[i]) + ">";
            std::printf("RECV %s\n", text.c_str());
            size = static_cast<std::int32_t>(buffer.size());
        }
        pollfd input{0, POLLIN, 0};
        if (poll(&input, 1, 20) <= 0) continue;
        if (!std::getline(std::cin, line) || line == "quit") break;
        if (line.rfind("send ", 0) == 0) {
            const std::string message = line.substr(5);
            DPSend(reinterpret_cast<const unsigned char*>(message.data()), static_cast<std::int32_t>(message.size()));
        } else if (line == "public") {
            PrintPublic();
        }
    }
    DPClose();
    DPTerm();
    std::printf("CLOSED\n");
    return 0;
}

int Host() {
    if (!OpenProvider(0)) return 1;
    unsigned char info[kNetGameInfoSize] = {};
    const auto start = std::chrono::steady_clock::now();
    if (CreateSession("duel.msn", "Across the router", info) == 0 || CreatePlayer("Host", info) == 0) {
        std::printf("HOST FAILED\n");
        return 1;
    }
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    char address[64] = {};
    const int mapped = DPGetPublicAddress(address, sizeof address);
    std::printf("HOSTING waited_ms=%lld public=%s notice=%d\n", static_cast<long long>(waited),
                mapped != 0 ? address : "none", DPGetRouterNotice());
    return Run();
}

// With no address, the internet game list: the provider after the local network when support.ini
// names a broker.
int Join(const char* address, bool join) {
    if (address != nullptr && DPAddFavourite(address) == 0) {
        char why[256] = {};
        std::printf("FAVOURITE REFUSED problem=%d %s\n", DPGetLastListProblem(why, sizeof why), why);
        return 1;
    }
    if (!OpenProvider(1)) return 1;
    static unsigned char sessions[33 * kSessionInfoSize] = {};
    const int count = List(sessions);
    if (!join) {
        DPTerm();
        return 0;
    }
    unsigned char info[kNetGameInfoSize] = {};
    if (count == 0 || JoinSession(sessions, sessions) == 0 || CreatePlayer("Member", info) == 0) {
        std::printf("JOIN FAILED\n");
        return 1;
    }
    std::printf("JOINED\n");
    return Run();
}

// The external address of the router is found by asking a STUN server across the "internet";
// this one answers every binding request with MAPPED-ADDRESS and XOR-MAPPED-ADDRESS of the sender,
// or of `seenAs` (host order) when it is not 0.
int Stun(int port, std::uint32_t seenAs) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(static_cast<std::uint16_t>(port));
    if (bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) return 1;
    std::printf("STUN READY\n");
    for (;;) {
        std::array<unsigned char, 548> request{};
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t size =
            recvfrom(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (size < 20 || request[0] != 0 || request[1] != 1) continue;
        std::array<unsigned char, 44> answer{};
        answer[0] = 0x01;
        answer[1] = 0x01;
        answer[3] = 24;  // two attributes of 12 bytes
        std::memcpy(&answer[4], &request[4], 16);  // magic cookie and transaction
        const std::uint16_t fromPort = ntohs(from.sin_port);
        const std::uint32_t fromAddress = seenAs != 0 ? seenAs : ntohl(from.sin_addr.s_addr);
        auto put = [&](std::size_t at, std::uint16_t type, std::uint16_t portValue, std::uint32_t addressValue) {
            answer[at] = static_cast<unsigned char>(type >> 8);
            answer[at + 1] = static_cast<unsigned char>(type);
            answer[at + 3] = 8;
            answer[at + 5] = 1;  // IPv4
            answer[at + 6] = static_cast<unsigned char>(portValue >> 8);
            answer[at + 7] = static_cast<unsigned char>(portValue);
            for (int i = 0; i < 4; ++i) answer[at + 8 + i] = static_cast<unsigned char>(addressValue >> (24 - 8 * i));
        };
        put(20, 0x0001, fromPort, fromAddress);
        put(32, 0x0020, fromPort ^ 0x2112, fromAddress ^ 0x2112A442u);
        sendto(fd, answer.data(), answer.size(), 0, reinterpret_cast<const sockaddr*>(&from), fromSize);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::string role = argc > 1 ? argv[1] : "";
    if (role == "host" && argc == 2) return Host();
    if ((role == "join" || role == "list") && argc == 3) return Join(argv[2], role == "join");
    if (role == "join-internet" && argc == 2) return Join(nullptr, true);
    if (role == "stun" && (argc == 3 || argc == 4)) {
        in_addr seenAs{};
        if (argc == 4 && inet_pton(AF_INET, argv[3], &seenAs) != 1) return 2;
        return Stun(std::atoi(argv[2]), ntohl(seenAs.s_addr));
    }
    std::fprintf(stderr, "usage: router_peer host | join ADDRESS | list ADDRESS | join-internet | stun PORT [ADDRESS]\n");
    return 2;
}
