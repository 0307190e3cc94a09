// What the directory tests share: engines on loopback with a broker named, a host of its own,
// the rows of a listing, the listings a broker holds, and a copy of the installation's broker
// folder (the shipped configuration and the broker's plugin).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "broker.h"
#include "support/net/directory_listing.h"
#include "support/net/session_engine.h"
#include "support/records/byte_codec.h"
#include "temp_dir.h"

namespace altavex {

using namespace std::chrono_literals;
using testing::RetainedListings;

inline constexpr int kPort = 1883;

inline NetworkSettings Settings(const std::string& broker, std::uint16_t discoveryPort) {
    NetworkSettings settings;
    settings.discoveryPort = discoveryPort;
    settings.gamePort = 0;
    settings.broadcast = "127.255.255.255";
    settings.listWaitMs = 500;
    settings.directory.broker = broker;
    return settings;
}

inline std::array<std::uint8_t, kProviderIdSize> InternetId(SessionEngine& engine) {
    std::array<std::uint8_t, kProviderInfoSize> record{};
    EXPECT_EQ(1, engine.GetProvider(1, record));
    std::array<std::uint8_t, kProviderIdSize> id{};
    std::copy_n(record.begin() + kProviderId.offset, kProviderIdSize, id.begin());
    return id;
}

// A session hosted on an engine of its own, listed on the broker of its settings.
struct Host {
    explicit Host(NetworkSettings settings, const char* name = "Ann's duel") : engine(std::move(settings)) {
        engine.Initialise(InternetId(engine));
        std::array<std::uint8_t, kNetGameInfoSize> info{};
        EXPECT_EQ(1, engine.CreateSession("duel.msn", name, info));
        EXPECT_EQ(1, engine.CreatePlayer("Ann", info));
        topic = "altavex/v1/sessions/" + engine.DirectoryClientId();
    }
    SessionEngine engine;
    std::string topic;
};

struct Row {
    std::string name;
    std::int32_t port;
};

inline std::vector<Row> Rows(std::span<const std::uint8_t> records, std::int32_t count) {
    std::vector<Row> rows;
    for (std::int32_t i = 0; i < count; ++i) {
        const auto record = records.subspan(static_cast<std::size_t>(i) * kSessionInfoSize, kSessionInfoSize);
        rows.push_back({reinterpret_cast<const char*>(record.data() + kSessionName.offset),
                        GetInt32(record, kSessionPort.offset)});
    }
    return rows;
}

inline std::optional<DirectoryListing> ListingOn(int port, const std::string& topic, const std::string& cafile = "",
                                          const std::string& host = "127.0.0.1") {
    const auto listings = RetainedListings(port, cafile, host);
    const auto found = listings.find(topic);
    if (found == listings.end()) return std::nullopt;
    return DecodeListing(found->second).listing;
}

inline int Shell(const std::string& command) {
    return std::system(command.c_str());
}

class BrokerTest : public ::testing::Test {
protected:
    testing::TempDir home;

    // A copy of the shipped folder that the broker, once it is no longer root, can still read.
    std::filesystem::path Shipped(const std::string& name) {
        const auto folder = home / name;
        std::filesystem::copy(ALTAVEX_DIRECTORY_CONFIG, folder, std::filesystem::copy_options::recursive);
        using std::filesystem::perms;
        std::filesystem::permissions(home.path(), perms::owner_all | perms::group_read | perms::group_exec |
                                                      perms::others_read | perms::others_exec);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path()))
            std::filesystem::permissions(entry.path(), perms::group_read | perms::others_read |
                                                           (entry.is_directory() ? perms::others_exec | perms::group_exec
                                                                                 : perms::none),
                                         std::filesystem::perm_options::add);
        return folder;
    }
};

}  // namespace altavex
