/*
 * Turns the [directory] settings into working libmosquitto clients for both the host and the
 * lister. ParseBroker splits the broker setting, NewBrokerClient makes a client with the right
 * login and TLS, and the credential and id helpers give each side its client id. Whatever needs
 * libmosquitto gets it from Mosquitto() first and gives back nothing, with a reason in `problem`,
 * when it is not there. The two Problem functions turn CONNACK and libmosquitto codes into the
 * short reasons the callers print or return.
 */
#include "support/net/directory_client.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "support/net/mosquitto_library.h"
#include "support/net/system_random.h"

namespace altavex {

// The last colon splits off the port, so "broker.lan:1884" gives host broker.lan and port 1884,
// while "broker.lan" keeps 1883 (8883 with TLS). An empty port, trailing characters, 0 or anything
// above 65535 is refused, and so is a host part that still holds a colon, as an IPv6 literal does.
std::optional<BrokerAddress> ParseBroker(std::string_view text, bool tls) {
    BrokerAddress broker;
    broker.port = tls ? 8883 : 1883;
    const auto colon = text.rfind(':');
    if (colon != std::string_view::npos) {
        const std::string_view port = text.substr(colon + 1);
        int value = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        if (port.empty() || error != std::errc{} || end != port.data() + port.size() || value <= 0 || value > 65535)
            return std::nullopt;
        broker.port = value;
        text = text.substr(0, colon);
    }
    if (text.empty() || text.find_first_of(" \t:/") != std::string_view::npos) return std::nullopt;
    broker.host = std::string(text);
    return broker;
}

std::optional<ListingCredentials> NewListingCredentials(std::string& problem) {
    const MosquittoLibrary* mosquitto = Mosquitto(&problem);
    if (mosquitto == nullptr) return std::nullopt;
    // The password is the secret's bytes as text from HexDigits; ListingClientIdOf makes the
    // client id from the SHA-256 of that text, so the id follows from the password.
    std::array<std::uint8_t, kListingSecretBytes> secret{};
    FillSystemRandom(secret);
    ListingCredentials credentials;
    credentials.password = HexDigits(secret.data(), secret.size());
    Sha256Digest digest{};
    unsigned int size = 0;
    // A digest call that fails or writes fewer bytes than a full digest leaves no credentials.
    if (mosquitto->digest(credentials.password.data(), credentials.password.size(), digest.data(), &size,
                          mosquitto->sha256(), nullptr) != 1 ||
        size != digest.size()) {
        problem = "the listing's client id cannot be made";
        return std::nullopt;
    }
    credentials.clientId = ListingClientIdOf(digest);
    return credentials;
}

std::string NewListerClientId() {
    // The random part is kListingIdDigits / 2 bytes, written out by HexDigits after the "avr"
    // prefix.
    std::array<std::uint8_t, kListingIdDigits / 2> random{};
    FillSystemRandom(random);
    return "avr" + HexDigits(random.data(), random.size());
}

std::string SessionsTopic(std::string_view clientId) {
    return std::string(kSessionsTopicPrefix) + std::string(clientId);
}

struct mosquitto* NewBrokerClient(const DirectorySettings& settings, const std::string& clientId, void* user,
                                  std::string& problem, const ListingCredentials* host) {
    const MosquittoLibrary* mosquitto = Mosquitto(&problem);
    if (mosquitto == nullptr) return nullptr;
    // The second argument asks for a clean session, and `user` is handed to every callback as its
    // user data.
    struct mosquitto* client = mosquitto->create(clientId.c_str(), true, user);
    if (client == nullptr) {
        problem = "the broker client cannot be made";
        return nullptr;
    }
    mosquitto->int_option(client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    // With host credentials the settings' password is never used. Without them, a login is set
    // only when a username is configured, and an empty password is passed as none.
    if (host != nullptr) {
        // MQTT 3.1.1 sends a password only with a username.
        const std::string username = settings.username.empty() ? "host" : settings.username;
        if (mosquitto->username_pw_set(client, username.c_str(), host->password.c_str()) != MOSQ_ERR_SUCCESS) {
            problem = "the broker login cannot be set";
            mosquitto->destroy(client);
            return nullptr;
        }
    } else if (!settings.username.empty() &&
        mosquitto->username_pw_set(client, settings.username.c_str(),
                                  settings.password.empty() ? nullptr : settings.password.c_str()) != MOSQ_ERR_SUCCESS) {
        problem = "the broker login cannot be set";
        mosquitto->destroy(client);
        return nullptr;
    }
    // TLS is on exactly when a CA file is configured, which is the same test that picks port 8883
    // in ParseBroker. On any failure the half-made client is destroyed, so a caller gets either a
    // complete client or null.
    if (!settings.cafile.empty()) {
        // The broker's certificate is checked against the CA and its name against the broker's.
        if (mosquitto->tls_set(client, settings.cafile.c_str(), nullptr, nullptr, nullptr, nullptr) != MOSQ_ERR_SUCCESS ||
            mosquitto->tls_opts_set(client, 1, nullptr, nullptr) != MOSQ_ERR_SUCCESS ||
            mosquitto->tls_insecure_set(client, false) != MOSQ_ERR_SUCCESS) {
            problem = "the broker's CA file cannot be used";
            mosquitto->destroy(client);
            return nullptr;
        }
    }
    return client;
}

std::string ConnackProblem(int code) {
    switch (code) {
        // MQTT 3.1.1 CONNACK codes 4 and 5 mean a bad username or password and not authorized;
        // other refusals keep their number.
        case 4:
        case 5:
            return "the broker refused the login";
        default:
            return "the broker refused the connection (code " + std::to_string(code) + ")";
    }
}

std::string ClientProblem(int error, int systemError) {
    switch (error) {
        case MOSQ_ERR_EAI:
            return "the broker's name cannot be looked up";
        case MOSQ_ERR_TLS:
            return "the broker's certificate is not accepted";
        case MOSQ_ERR_ERRNO:
            return std::string("the broker cannot be reached: ") + std::strerror(systemError);
        case MOSQ_ERR_CONN_REFUSED:
            return "the broker refused the connection";
        default: {
            // Without the library its strerror is out of reach, so the bare number is shown.
            const MosquittoLibrary* mosquitto = Mosquitto();
            return std::string("the broker cannot be reached (") +
                   (mosquitto != nullptr ? mosquitto->strerror(error) : "error " + std::to_string(error)) + ")";
        }
    }
}

}  // namespace altavex
