// What the host's and the lister's MQTT clients share: the topics, the broker setting, and a
// libmosquitto client set up with the login and TLS of [directory]. The login is handed to
// libmosquitto and nowhere else: no message of this library names it.
#pragma once

#include <mosquitto.h>

#include <optional>
#include <string>
#include <string_view>

#include "support/net/directory_settings.h"
#include "support/net/listing_identity.h"

namespace altavex {

inline constexpr std::string_view kSessionsTopicPrefix = kListingsTopicPrefix;
inline constexpr const char* kSessionsFilter = "altavex/v1/sessions/+";
// Keepalive of both clients, seconds: a vanished host's will goes out about 1.5 times this late.
inline constexpr int kBrokerKeepalive = 10;

struct BrokerAddress {
    std::string host;
    int port = 1883;
};

// "host:port" or "host" (port 1883, 8883 with TLS); nothing for anything else.
std::optional<BrokerAddress> ParseBroker(std::string_view text, bool tls);

// What a host connects with: a fresh secret (listing_identity.h) as its password and the client
// id it gives. Needs libmosquitto loaded (for libcrypto's SHA-256); nothing when it cannot be.
struct ListingCredentials {
    std::string clientId;
    std::string password;
};
std::optional<ListingCredentials> NewListingCredentials(std::string& problem);
// A lister's client id: "avr" and 16 random hexadecimal digits, never of the listing shape.
std::string NewListerClientId();
std::string SessionsTopic(std::string_view clientId);

// A new client with the login and TLS of the settings, or null with the reason in `problem`.
// A host passes its credentials: its secret goes as the password, with the login's username
// (or "host"), in place of the login's password.
struct mosquitto* NewBrokerClient(const DirectorySettings& settings, const std::string& clientId, void* user,
                                  std::string& problem, const ListingCredentials* host = nullptr);

// Short English reasons for what went wrong with the broker.
std::string ConnackProblem(int code);
// `systemError` is errno as it was when libmosquitto gave MOSQ_ERR_ERRNO.
std::string ClientProblem(int error, int systemError);

}  // namespace altavex
