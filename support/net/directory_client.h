// What the host's and the lister's MQTT clients share: the topics, the broker setting, and a
// libmosquitto client set up with the login and TLS of [directory]. The login is handed to
// libmosquitto and nowhere else: no message of this library names it.
#pragma once

#include <mosquitto.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "support/net/directory_settings.h"

namespace altavex {

inline constexpr std::string_view kSessionsTopicPrefix = "altavex/v1/sessions/";
inline constexpr const char* kSessionsFilter = "altavex/v1/sessions/+";
// Keepalive of both clients, seconds: a vanished host's will goes out about 1.5 times this late.
inline constexpr int kBrokerKeepalive = 10;

struct BrokerAddress {
    std::string host;
    int port = 1883;
};

// "host:port" or "host" (port 1883, 8883 with TLS); nothing for anything else.
std::optional<BrokerAddress> ParseBroker(std::string_view text, bool tls);

// A fresh client id: "avx" and 16 hexadecimal digits. Each connection gets its own, so a host's
// topic is known to nobody until it publishes there.
std::string RandomClientId(std::mt19937_64& random);
std::string SessionsTopic(std::string_view clientId);

// A new client with the login and TLS of the settings, or null with the reason in `problem`.
struct mosquitto* NewBrokerClient(const DirectorySettings& settings, const std::string& clientId, void* user,
                                  std::string& problem);

// Short English reasons for what went wrong with the broker.
std::string ConnackProblem(int code);
// `systemError` is errno as it was when libmosquitto gave MOSQ_ERR_ERRNO.
std::string ClientProblem(int error, int systemError);

}  // namespace altavex
