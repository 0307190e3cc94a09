/*
 * Gathers the internet sessions in one blocking call that drives its own poll loop; libmosquitto's
 * callbacks run inside it and write into the Listing. Phase one connects, subscribes to every
 * session topic and takes retained listings until its own marker comes back, a failure happens, or
 * waitMs passes. Each new endpoint gets a UDP query with a random nonce. Phase two, after the
 * broker is left, waits up to listWaitMs for the remaining answers. An answer counts only from the
 * queried address with the matching nonce. ChooseRows then picks which answers become the caller's
 * fixed-size records.
 */
#include "support/net/directory_lister.h"

#include <arpa/inet.h>
#include <mosquitto.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <vector>

#include "support/net/directory_client.h"
#include "support/net/mosquitto_library.h"
#include "support/net/directory_listing.h"
#include "support/net/directory_selection.h"
#include "support/net/system_random.h"
#include "support/net/wire.h"
#include "support/records/byte_codec.h"
#include "support/records/network_records.h"

namespace altavex {
namespace {

using Clock = std::chrono::steady_clock;

// A received datagram longer than this is skipped whole.
constexpr std::size_t kMaxDatagram = 512;

// The address goes in the bits above the port's 16, so every address and port pair gets its own
// key.
std::uint64_t Key(Endpoint endpoint) {
    return (static_cast<std::uint64_t>(endpoint.address) << 16) | endpoint.port;
}

struct Asked {
    std::uint64_t nonce = 0;
    bool answered = false;
};

struct Answered {
    Endpoint from;
    wire::Answer answer;
};

// Lives on ListInternetSessions' stack and is the callbacks' user data; it is only touched on that
// one thread.
struct Listing {
    explicit Listing(std::string id) : clientId(std::move(id)), ownTopic(SessionsTopic(clientId)) {}

    const std::string clientId;
    const std::string ownTopic;
    std::string problem;
    bool handedOver = false;  // the marker came back: every retained listing is in
    bool failed = false;

    ListedEndpoints listed;
    std::unordered_map<std::uint64_t, Asked> asked;  // endpoint -> its nonce
    std::deque<Endpoint> toSend;
    std::vector<Answered> answers;

    void Take(std::string_view topic, std::string_view payload) {
        const auto endpoint = listed.Take(topic, payload);
        if (!endpoint) return;
        // emplace keeps an existing entry, so an endpoint taken twice is queried again with its
        // first nonce.
        asked.emplace(Key(*endpoint), Asked{SystemRandom64(), false});
        toSend.push_back(*endpoint);
    }
};

void OnConnect(struct mosquitto* client, void* self, int code) {
    auto& listing = *static_cast<Listing*>(self);
    if (code != 0) {
        listing.problem = ConnackProblem(code);
        listing.failed = true;
        return;
    }
    // QoS 0 is enough for a one-off read of retained messages.
    if (Mosquitto()->subscribe(client, nullptr, kSessionsFilter, 0) != MOSQ_ERR_SUCCESS) {
        listing.problem = "the broker cannot be asked for the list";
        listing.failed = true;
    }
}

void OnSubscribe(struct mosquitto* client, void* self, int, int count, const int* granted) {
    auto& listing = *static_cast<Listing*>(self);
    // One filter was asked for, so exactly one grant is expected; a value above 2 is the broker's
    // refusal.
    if (count != 1 || granted[0] > 2) {
        listing.problem = "the broker does not let this client read the list";
        listing.failed = true;
        return;
    }
    // Delivered after every retained listing of the subscription: the hand-over is complete
    // when it comes back. Not retained, so it leaves nothing behind.
    static constexpr char kMarker[] = "-";
    // The marker goes on this client's own topic, which the subscription's filter is expected to
    // cover, so it comes back here. It is one byte, at QoS 0.
    Mosquitto()->publish(client, nullptr, listing.ownTopic.c_str(), 1, kMarker, 0, false);
}

void OnMessage(struct mosquitto*, void* self, const struct mosquitto_message* message) {
    auto& listing = *static_cast<Listing*>(self);
    const std::string_view topic(message->topic);
    if (topic == listing.ownTopic) {
        listing.handedOver = true;
        return;
    }
    // Empty payloads still go to Take; only a negative length is dropped.
    if (message->payloadlen < 0) return;
    listing.Take(topic, std::string_view(static_cast<const char*>(message->payload),
                                         static_cast<std::size_t>(message->payloadlen)));
}

void FillRecord(std::span<std::uint8_t> record, Endpoint from, const wire::Answer& answer) {
    // The record is zeroed first, so anything a copy below leaves untouched stays zero.
    std::fill(record.begin(), record.end(), std::uint8_t{0});
    std::copy(answer.name.begin(), answer.name.end(), FieldBytes(record, kSessionName).begin());
    std::copy(answer.mission.begin(), answer.mission.end(), FieldBytes(record, kSessionMission).begin());
    const std::uint32_t address = htonl(from.address);
    std::memcpy(FieldBytes(record, kSessionAddress).data(), &address, 4);
    // The port the answer came from: where the listing said the game is, as the outside sees it.
    PutInt32(record, kSessionPort.offset, from.port);
    // The 64-bit token is stored as two 32-bit halves, low first: token 0x0000000500000007 puts 7
    // at the field's offset and 5 four bytes on.
    PutInt32(record, kSessionToken.offset, static_cast<std::int32_t>(answer.token));
    PutInt32(record, kSessionToken.offset + 4, static_cast<std::int32_t>(answer.token >> 32));
    PutInt32(record, kSessionListed.offset, answer.listed ? 1 : 0);
}

int MillisecondsLeft(Clock::time_point deadline) {
    // ceil keeps a fraction of a millisecond from becoming a 0 ms poll. A past deadline gives 0,
    // and the clamp keeps the result inside an int.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60000));
}

}  // namespace

InternetListing ListInternetSessions(const NetworkSettings& settings, std::span<std::uint8_t> records,
                                     const std::string& clientId) {
    const DirectorySettings& directory = settings.directory;
    // Rows never go past what the records span holds or past kSessionListCapacity.
    const std::size_t capacity = std::min(records.size() / kSessionInfoSize, kSessionListCapacity);
    const auto broker = ParseBroker(directory.broker, !directory.cafile.empty());
    if (!broker) return {0, "the broker setting is not host:port"};

    // The socket is non-blocking, so neither sendto nor the draining recvfrom can stall the loop.
    const int udp = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (udp < 0) return {0, "no socket for the queries"};
    Listing listing(clientId);
    std::string problem;
    struct mosquitto* client = NewBrokerClient(directory, clientId, &listing, problem);
    if (client == nullptr) {
        close(udp);
        return {0, problem};
    }
    const MosquittoLibrary& mosquitto = *Mosquitto();  // loaded: the client was made
    mosquitto.connect_callback_set(client, &OnConnect);
    mosquitto.subscribe_callback_set(client, &OnSubscribe);
    mosquitto.message_callback_set(client, &OnMessage);


    // The answer deadline starts only when the broker phase ends, so the two waits add up.
    const auto brokerDeadline = Clock::now() + std::chrono::milliseconds(directory.waitMs);
    std::optional<Clock::time_point> answerDeadline;
    bool brokerOpen = true;
    if (const int connected = mosquitto.connect_async(client, broker->host.c_str(), broker->port, kBrokerKeepalive);
        connected != MOSQ_ERR_SUCCESS) {
        listing.problem = ClientProblem(connected, errno);
        listing.failed = true;
    }

    for (;;) {
        // Whatever ends the broker phase, queries already sent still get the full listWaitMs. The
        // timeout problem is set only when nothing else explains the ending.
        if (brokerOpen && (listing.failed || listing.handedOver || Clock::now() >= brokerDeadline)) {
            if (!listing.failed && !listing.handedOver) listing.problem = "the broker did not hand the list over in time";
            brokerOpen = false;
            answerDeadline = Clock::now() + std::chrono::milliseconds(settings.listWaitMs);
        }
        // Queries go out as listings come in; a full socket buffer holds the rest back a moment.
        while (!listing.toSend.empty()) {
            const Endpoint endpoint = listing.toSend.front();
            const wire::Bytes query = wire::EncodeQuery(listing.asked.at(Key(endpoint)).nonce);
            sockaddr_in target{};
            target.sin_family = AF_INET;
            target.sin_addr.s_addr = htonl(endpoint.address);
            target.sin_port = htons(endpoint.port);
            // EAGAIN or ENOBUFS keeps the endpoint at the front for the next POLLOUT; any other
            // send error drops it.
            if (sendto(udp, query.data(), query.size(), 0, reinterpret_cast<const sockaddr*>(&target), sizeof target) <
                    0 &&
                (errno == EAGAIN || errno == ENOBUFS))
                break;
            listing.toSend.pop_front();
        }
        // Every queued query sent and every one answered: the wait can end early.
        if (!brokerOpen && (listing.toSend.empty() && listing.answers.size() == listing.asked.size())) break;
        if (!brokerOpen && Clock::now() >= *answerDeadline) break;

        std::array<pollfd, 2> waits{};
        waits[0] = {udp, static_cast<short>(POLLIN | (listing.toSend.empty() ? 0 : POLLOUT)), 0};
        const int brokerSocket = brokerOpen ? mosquitto.socket(client) : -1;
        waits[1] = {brokerSocket, static_cast<short>(POLLIN | (mosquitto.want_write(client) ? POLLOUT : 0)), 0};
        const int timeout = MillisecondsLeft(brokerOpen ? brokerDeadline : *answerDeadline);
        // The broker socket is polled only in phase one. At most 1 s passes between loop_misc
        // calls, and EINTR just starts another pass.
        if (poll(waits.data(), brokerSocket >= 0 ? 2 : 1, std::min(timeout, 1000)) < 0 && errno != EINTR) break;

        if (brokerOpen) {
            int result = MOSQ_ERR_SUCCESS;
            // A missing broker socket counts as a lost connection.
            if (brokerSocket < 0) {
                result = MOSQ_ERR_NO_CONN;
            } else {
                if (waits[1].revents & POLLOUT) result = mosquitto.loop_write(client, 1);
                if (result == MOSQ_ERR_SUCCESS && (waits[1].revents & (POLLIN | POLLERR | POLLHUP)))
                    result = mosquitto.loop_read(client, 1);
                if (result == MOSQ_ERR_SUCCESS) result = mosquitto.loop_misc(client);
            }
            // Only the first problem is kept. Once the list has been handed over, broker errors no
            // longer matter.
            if (result != MOSQ_ERR_SUCCESS && !listing.failed && !listing.handedOver) {
                listing.problem = ClientProblem(result, errno);
                listing.failed = true;
            }
        }

        if (waits[0].revents & POLLIN) {
            for (;;) {
                std::array<std::uint8_t, kMaxDatagram> datagram{};
                sockaddr_in from{};
                socklen_t fromSize = sizeof from;
                // MSG_TRUNC makes recvfrom return the datagram's real length, so an oversized one
                // shows up as larger than the buffer. The loop drains until the socket is empty.
                const ssize_t size = recvfrom(udp, datagram.data(), datagram.size(), MSG_TRUNC,
                                              reinterpret_cast<sockaddr*>(&from), &fromSize);
                if (size < 0) break;
                if (static_cast<std::size_t>(size) > datagram.size()) continue;
                const auto answer = wire::DecodeAnswer(std::span(datagram.data(), static_cast<std::size_t>(size)));
                const Endpoint source{ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
                const auto asked = listing.asked.find(Key(source));
                // Only the asked address itself, with the nonce it was sent, makes an answer.
                if (!answer || answer->port == 0 || asked == listing.asked.end() || asked->second.answered ||
                    answer->nonce != asked->second.nonce)
                    continue;
                asked->second.answered = true;
                listing.answers.push_back({source, *answer});
            }
        }
    }
    // The broker client is destroyed here, on every way out of the loop.
    mosquitto.destroy(client);
    close(udp);
    listing.listed.LogDrops();

    std::vector<std::uint32_t> addresses;
    for (const Answered& answered : listing.answers) addresses.push_back(answered.from.address);
    std::int32_t count = 0;
    // ChooseRows gets the answers' addresses in arrival order and returns indices into answers;
    // the chosen rows fill the records front to back, and count is how many were written.
    for (const std::size_t chosen : ChooseRows(addresses, capacity)) {
        FillRecord(records.subspan(static_cast<std::size_t>(count) * kSessionInfoSize, kSessionInfoSize),
                   listing.answers[chosen].from, listing.answers[chosen].answer);
        ++count;
    }
    return {count, listing.problem};
}

}  // namespace altavex
