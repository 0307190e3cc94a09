// The directory broker's guard of the game list, a mosquitto plugin (plugin interface 5):
//
// - A client whose id has the listing shape ("avx" and 16 hexadecimal digits) is let in only
//   when SHA-256 of its password gives that id (support/net/listing_identity.h). A refused
//   client never reaches the point where the broker hands it an id already in use, so the host
//   holding the id keeps its connection and its listing.
// - Client ids of at most 64 bytes.
// - At most `listings_per_address` (plugin_opt_listings_per_address, default 4) such clients from
//   one source address at once: one machine cannot fill the list.
// - A retained message under altavex/v1/sessions/ is taken only on a topic of the listing shape
//   (the ACL file has already kept each client to its own topic): no junk listing is kept.
// - A bridge of other brokers that run the guard may write every listing: a client logged in as
//   `bridge_username` (plugin_opt_bridge_username; the broker's password_file checks the login).
// - When a listing client's connection ends, however it ends, its retained listing is cleared
//   here: the list never keeps a listing whose host is gone, whatever the host set as its will.
//
// The broker calls every event on its one thread: no locking.
#include <mosquitto.h>
#include <mosquitto_broker.h>
#include <mosquitto_plugin.h>
#include <openssl/evp.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "support/net/listing_identity.h"

namespace {

using altavex::IsListingClientId;
using altavex::kListingsTopicPrefix;

constexpr int kDefaultListingsPerAddress = 4;
constexpr std::size_t kMaxPasswordBytes = 256;
// Client ids name topics that every reader of the list is sent: none longer than this.
constexpr std::size_t kMaxClientIdBytes = 64;

struct ListingClient {
    std::string id;
    std::string address;
};

struct Guard {
    mosquitto_plugin_id_t* identifier = nullptr;
    std::size_t listingsPerAddress = kDefaultListingsPerAddress;
    std::string bridgeUsername;  // empty: no bridge
    std::map<const struct mosquitto*, ListingClient> listingClients;  // let in, still connected
};

Guard guard;

bool PasswordGivesId(const char* password, std::string_view id) {
    if (password == nullptr) return false;
    const std::size_t length = strnlen(password, kMaxPasswordBytes + 1);
    if (length == 0 || length > kMaxPasswordBytes) return false;
    altavex::Sha256Digest digest{};
    unsigned int size = 0;
    if (EVP_Digest(password, length, digest.data(), &size, EVP_sha256(), nullptr) != 1 || size != digest.size())
        return false;
    return altavex::ListingClientIdOf(digest) == id;
}

// Listing clients of `address` at once, a connection taking over `id` aside (a host coming
// back on a new connection before the broker noticed its old one went).
std::size_t ListingClientsOf(const std::string& address, const std::string& id) {
    std::size_t count = 0;
    for (const auto& [client, entry] : guard.listingClients)
        if (entry.address == address && entry.id != id) ++count;
    return count;
}

int OnBasicAuth(int, void* data, void*) {
    const auto& event = *static_cast<const mosquitto_evt_basic_auth*>(data);
    const char* idText = mosquitto_client_id(event.client);
    if (idText == nullptr || strnlen(idText, kMaxClientIdBytes + 1) > kMaxClientIdBytes) return MOSQ_ERR_AUTH;
    if (!IsListingClientId(idText)) return MOSQ_ERR_PLUGIN_DEFER;
    const std::string id = idText;
    const char* addressText = mosquitto_client_address(event.client);
    const std::string address = addressText != nullptr ? addressText : "";
    if (!PasswordGivesId(event.password, id)) {
        mosquitto_log_printf(MOSQ_LOG_NOTICE, "listing guard: %s from %s refused: the password does not give the id",
                             id.c_str(), address.c_str());
        return MOSQ_ERR_AUTH;
    }
    if (ListingClientsOf(address, id) >= guard.listingsPerAddress) {
        mosquitto_log_printf(MOSQ_LOG_NOTICE, "listing guard: %s refused: %s holds %zu listings already", id.c_str(),
                             address.c_str(), guard.listingsPerAddress);
        return MOSQ_ERR_AUTH;
    }
    // The host coming back on a new connection takes its id over: the old connection's entry
    // goes now, so that its end neither clears the listing nor counts against the address.
    std::erase_if(guard.listingClients, [&](const auto& entry) { return entry.second.id == id; });
    guard.listingClients[event.client] = {id, address};
    return MOSQ_ERR_SUCCESS;
}

int OnAclCheck(int, void* data, void*) {
    const auto& event = *static_cast<const mosquitto_evt_acl_check*>(data);
    if (event.access != MOSQ_ACL_WRITE || event.topic == nullptr) return MOSQ_ERR_PLUGIN_DEFER;
    const std::string_view topic = event.topic;
    if (!topic.starts_with(kListingsTopicPrefix)) return MOSQ_ERR_PLUGIN_DEFER;
    const std::string_view id = topic.substr(kListingsTopicPrefix.size());
    const char* username = mosquitto_client_username(event.client);
    if (!guard.bridgeUsername.empty() && username != nullptr && guard.bridgeUsername == username)
        return MOSQ_ERR_PLUGIN_DEFER;
    if (IsListingClientId(id)) {
        // Only the client let in with that id; the ACL file then keeps it to its own topic.
        const auto found = guard.listingClients.find(event.client);
        return found != guard.listingClients.end() && found->second.id == id ? MOSQ_ERR_PLUGIN_DEFER
                                                                              : MOSQ_ERR_ACL_DENIED;
    }
    // A lister's marker passes by; nothing of another shape stays.
    return event.retain ? MOSQ_ERR_ACL_DENIED : MOSQ_ERR_PLUGIN_DEFER;
}

int OnDisconnect(int, void* data, void*) {
    const auto& event = *static_cast<const mosquitto_evt_disconnect*>(data);
    const auto found = guard.listingClients.find(event.client);
    if (found == guard.listingClients.end()) return MOSQ_ERR_SUCCESS;
    const std::string topic = std::string(kListingsTopicPrefix) + found->second.id;
    guard.listingClients.erase(found);
    mosquitto_broker_publish(nullptr, topic.c_str(), 0, nullptr, 1, true, nullptr);
    return MOSQ_ERR_SUCCESS;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int mosquitto_plugin_version(int count, const int* versions) {
    for (int i = 0; i < count; ++i)
        if (versions[i] == 5) return 5;
    return -1;
}

__attribute__((visibility("default"))) int mosquitto_plugin_init(mosquitto_plugin_id_t* identifier, void**,
                                                                 struct mosquitto_opt* options, int optionCount) {
    guard.identifier = identifier;
    for (int i = 0; i < optionCount; ++i) {
        if (std::strcmp(options[i].key, "bridge_username") == 0) guard.bridgeUsername = options[i].value;
        if (std::strcmp(options[i].key, "listings_per_address") != 0) continue;
        char* end = nullptr;
        const long value = std::strtol(options[i].value, &end, 10);
        if (end == options[i].value || *end != '\0' || value < 1 || value > 1000) {
            mosquitto_log_printf(MOSQ_LOG_ERR, "listing guard: listings_per_address must be 1 to 1000");
            return MOSQ_ERR_INVAL;
        }
        guard.listingsPerAddress = static_cast<std::size_t>(value);
    }
    if (mosquitto_callback_register(identifier, MOSQ_EVT_BASIC_AUTH, OnBasicAuth, nullptr, nullptr) != MOSQ_ERR_SUCCESS ||
        mosquitto_callback_register(identifier, MOSQ_EVT_ACL_CHECK, OnAclCheck, nullptr, nullptr) != MOSQ_ERR_SUCCESS ||
        mosquitto_callback_register(identifier, MOSQ_EVT_DISCONNECT, OnDisconnect, nullptr, nullptr) != MOSQ_ERR_SUCCESS)
        return MOSQ_ERR_UNKNOWN;
    return MOSQ_ERR_SUCCESS;
}

__attribute__((visibility("default"))) int mosquitto_plugin_cleanup(void*, struct mosquitto_opt*, int) {
    mosquitto_callback_unregister(guard.identifier, MOSQ_EVT_BASIC_AUTH, OnBasicAuth, nullptr);
    mosquitto_callback_unregister(guard.identifier, MOSQ_EVT_ACL_CHECK, OnAclCheck, nullptr);
    mosquitto_callback_unregister(guard.identifier, MOSQ_EVT_DISCONNECT, OnDisconnect, nullptr);
    guard.listingClients.clear();
    return MOSQ_ERR_SUCCESS;
}

}  // extern "C"
