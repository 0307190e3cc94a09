// Section [network] of support.ini: ports, the broadcast address, waits, and the favourite
// servers, each of which is a provider of its own; and section [directory].
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/net/directory_settings.h"

namespace altavex {

struct NetworkSettings {
    std::uint16_t discoveryPort = 27640;
    std::uint16_t gamePort = 27641;  // 0: any free port
    std::string broadcast = "255.255.255.255";
    int listWaitMs = 500;                 // how long a listing waits for answers
    int joinTimeoutMs = 5000;             // how long a join or a player creation waits for the host
    int peerTimeoutMs = 4000;             // a peer silent this long is gone
    int seatHoldSeconds = 60;             // a hosted session keeps a dropped member's seat this long
    std::vector<std::string> favourites;  // "host:port", valid and distinct, at most 7
    bool portMapping = true;              // ask the router to forward the ports of a hosted session
    int mappingLeaseSeconds = 3600;       // the lease asked for; renewed before it runs out
    DirectorySettings directory;          // section [directory]: the internet game list
};

inline constexpr std::size_t kMaxFavourites = 7;

NetworkSettings ReadNetworkSettings(const std::filesystem::path& supportIni);

}  // namespace altavex
