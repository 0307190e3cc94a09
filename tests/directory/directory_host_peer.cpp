// A host of its own process for the directory tests, to be killed:
//
//   directory_host_peer BROKER DISCOVERYPORT
//
// hosts a session listed on BROKER, says "LISTED <client id>" and waits for its standard input
// to end.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "support/net/session_engine.h"

int main(int argc, char** argv) {
    using namespace altavex;
    if (argc != 3) return 2;
    NetworkSettings settings;
    settings.discoveryPort = static_cast<std::uint16_t>(std::stoi(argv[2]));
    settings.gamePort = 0;
    settings.directory.broker = argv[1];
    SessionEngine engine(settings);
    std::array<std::uint8_t, kProviderInfoSize> provider{};
    engine.GetProvider(1, provider);
    std::array<std::uint8_t, kProviderIdSize> id{};
    std::copy_n(provider.begin() + kProviderId.offset, kProviderIdSize, id.begin());
    std::array<std::uint8_t, kNetGameInfoSize> info{};
    if (engine.Initialise(id) == 0 || engine.CreateSession("duel.msn", "Killed", info) == 0 ||
        engine.CreatePlayer("Ann", info) == 0)
        return 1;
    std::printf("LISTED %s\n", engine.DirectoryClientId().c_str());
    std::fflush(stdout);
    char byte;
    while (read(STDIN_FILENO, &byte, 1) > 0) {
    }
    return 0;
}
