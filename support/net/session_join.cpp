// Joining a session: the ENet connection to its host and the hello that asks for the session by
// its token, waited for without the engine's lock, so that the engine's other calls (a provider
// list asked for on the screen's thread, a cancel) never wait on a host that is slow to answer.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>

#include "support/net/session_enet.h"
#include "support/net/session_engine.h"
#include "support/records/byte_codec.h"

namespace altavex {
namespace {

using session_enet::Lib;

// How often a join in its handshake looks whether it was given up.
constexpr long long kGiveUpLookMs = 50;

// A join's own ENet host and its connection to the session's host, before the engine takes them.
struct Handshake {
    ENetHost* enet = nullptr;
    ENetPeer* host = nullptr;
    std::int32_t hostId = 0;  // the host's player; 0 when it has none yet
    bool welcomed = false;
    bool banned = false;
};

// Connects from `from` (0: any) and says hello; ends welcomed, refused, or given up. Touches
// nothing of the engine.
Handshake RunHandshake(std::uint32_t from, ENetAddress address, std::uint64_t token, const NetworkSettings& settings,
                       const std::function<bool()>& givenUp) {
    Handshake result;
    ENetAddress local{from, 0};
    result.enet = session_enet::CreateHost(from != 0 ? &local : nullptr, 1);
    if (result.enet == nullptr) return result;
    result.host = Lib().host_connect(result.enet, &address, 1, 0);
    if (result.host == nullptr) return result;
    session_enet::SetTimeouts(result.host, settings);

    // ENet's wait cannot be woken otherwise: it looks every so often whether it was given up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(settings.joinTimeoutMs);
    bool connected = false;
    while (!givenUp()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        ENetEvent event{};
        const int serviced =
            Lib().host_service(result.enet, &event, static_cast<enet_uint32>(std::min<long long>(left, kGiveUpLookMs)));
        if (serviced < 0) break;
        if (serviced == 0) continue;
        if (event.type == ENET_EVENT_TYPE_CONNECT && event.peer == result.host) {
            connected = true;
            session_enet::SendPacket(result.host, wire::EncodeHello(token));
            Lib().host_flush(result.enet);
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            const std::span<const std::uint8_t> packet(event.packet->data, event.packet->dataLength);
            const auto welcome = wire::DecodeIdentifier(wire::Kind::Welcome, packet);
            const auto refused = wire::DecodeRefused(packet);
            Lib().packet_destroy(event.packet);
            if (refused) {
                result.banned = *refused == wire::RefusedReason::Banned;
                break;
            }
            // A host without a player yet says 0; its player list names it later.
            if (connected && welcome) {
                result.hostId = *welcome;
                result.welcomed = true;
                break;
            }
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            // A banned address is turned away at its connect, the goodbye saying why.
            result.banned = event.data == session_enet::GoodbyeData(wire::Goodbye::Banned);
            result.host = nullptr;
            break;
        }
    }
    return result;
}

}  // namespace

std::int32_t SessionEngine::JoinSession(std::span<const std::uint8_t, kSessionInfoSize> session,
                                        std::span<const std::uint8_t, 64> /*name*/) {
    Close();
    NetworkSettings settings;
    std::uint32_t from = 0;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        if (!provider_) return 0;
        settings = settings_;
        from = joinAddress_;
        generation = generation_;
    }
    ENetAddress address{};
    std::memcpy(&address.host, FieldBytes(session, kSessionAddress).data(), 4);
    const std::int32_t port = GetInt32(session, kSessionPort.offset);
    if (port <= 0 || port > 65535) return 0;
    address.port = static_cast<enet_uint16>(port);
    const std::uint64_t token =
        static_cast<std::uint32_t>(GetInt32(session, kSessionToken.offset)) |
        static_cast<std::uint64_t>(static_cast<std::uint32_t>(GetInt32(session, kSessionToken.offset + 4))) << 32;

    const std::uint64_t wait = ++waitSerial_;
    waiting_ = true;
    Handshake handshake = RunHandshake(from, address, token, settings, [&] { return cancelledWait_ == wait; });
    waiting_ = false;

    std::lock_guard lock(mutex_);
    if (handshake.banned) {
        lastProblem_ = ListProblem::Refused;
        lastProblemText_ = "the host refused this player: banned from the session";
    }
    // A Close meanwhile (or another session opened) ends this join: the engine is not its any more.
    if (!handshake.welcomed || generation_ != generation || enet_ != nullptr) {
        if (handshake.enet != nullptr) {
            if (handshake.host != nullptr)
                Lib().peer_disconnect_now(handshake.host, session_enet::GoodbyeData(wire::Goodbye::Lost));
            Lib().host_destroy(handshake.enet);
        }
        return 0;
    }
    enet_ = handshake.enet;
    hostPeer_ = handshake.host;
    hostId_ = handshake.hostId;
    role_ = Role::Member;
    token_ = token;
    StartService();
    return 1;
}

}  // namespace altavex
