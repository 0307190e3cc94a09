// How a hosted session answers discovery queries, on the discovery port and on its game port:
// never with more bytes than the query had, and to one source only so often.
#include <netinet/in.h>
#include <sys/socket.h>

#include <array>

#include "support/net/session_enet.h"
#include "support/net/session_engine.h"

namespace altavex {
namespace {

constexpr std::size_t kMaxDatagram = 512;

}  // namespace

thread_local SessionEngine* SessionEngine::servicing_ = nullptr;

void SessionEngine::AnswerQueries() {
    if (discoverySocket_ < 0) return;
    for (;;) {
        std::array<std::uint8_t, kMaxDatagram> datagram{};
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t size = recvfrom(discoverySocket_, datagram.data(), datagram.size(), MSG_TRUNC,
                                      reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (size < 0) return;
        if (static_cast<std::size_t>(size) > datagram.size()) continue;
        const auto nonce = wire::DecodeQuery(std::span(datagram.data(), static_cast<std::size_t>(size)));
        if (!nonce) continue;
        const auto answer = AnswerTo(*nonce, static_cast<std::size_t>(size), from.sin_addr);
        if (answer)
            sendto(discoverySocket_, answer->data(), answer->size(), 0, reinterpret_cast<const sockaddr*>(&from),
                   fromSize);
    }
}

std::optional<wire::Bytes> SessionEngine::AnswerTo(std::uint64_t nonce, std::size_t querySize, in_addr from) {
    // A querier outside the networks of this machine came through the router: it connects to the
    // router's forwarded game port, which may differ from the one taken here.
    std::uint16_t port = enet_->address.port;
    if (mapping_ != nullptr && !OnLocalNetwork(from, localNetworks_))
        if (const auto endpoint = mapping_->Public()) port = endpoint->gamePort;
    wire::Bytes answer = wire::EncodeAnswer({nonce, token_, port, !closedToNewPlayers_, sessionName_, sessionMission_});
    if (answer.size() > querySize || !answers_.Take(from.s_addr, NowMs())) return std::nullopt;
    return answer;
}

// ENet hands every datagram of the game port here first: a discovery query is answered from that
// port and goes no further; anything else is ENet's.
int SessionEngine::AnswerOnGamePort(ENetHost* host, ENetEvent* /*event*/) {
    const std::span<const std::uint8_t> datagram(host->receivedData, host->receivedDataLength);
    const auto nonce = wire::DecodeQuery(datagram);
    if (!nonce) return 0;
    if (servicing_ != nullptr && servicing_->enet_ == host && servicing_->role_ == Role::Host) {
        in_addr from{};
        from.s_addr = host->receivedAddress.host;
        if (const auto answer = servicing_->AnswerTo(*nonce, datagram.size(), from)) {
            ENetBuffer buffer{const_cast<std::uint8_t*>(answer->data()), answer->size()};
            session_enet::Lib().socket_send(host->socket, &host->receivedAddress, &buffer, 1);
        }
    }
    return 1;
}

}  // namespace altavex
