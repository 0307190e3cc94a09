// The hosted session's door: which connections it lets in and keeps, whom it refuses for good, and
// what its player hears of those refused.
#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "support/net/library_messages.h"
#include "support/net/session_enet.h"
#include "support/net/session_engine.h"

namespace altavex {

using session_enet::GoodbyeData;
using session_enet::Lib;

void SessionEngine::AdmitConnection(ENetPeer* peer) {
    switch (admission_.Connect(peer, peer->address.host, NowMs())) {
        case ConnectionAdmission::Verdict::Admitted:
            return;
        case ConnectionAdmission::Verdict::Banned:
            // Turned away before it says anything: it holds no place, and its goodbye says why.
            Lib().peer_disconnect_now(peer, GoodbyeData(wire::Goodbye::Banned));
            NoteRefused(peer, {});
            return;
        case ConnectionAdmission::Verdict::TooMany:
            Lib().peer_disconnect_now(peer, GoodbyeData(wire::Goodbye::Removed));
            return;
    }
}

void SessionEngine::LetGoOverdue() {
    // Connections that never said hello; a greeted one has no deadline.
    for (const ENetPeer* late : admission_.Overdue(NowMs()))
        Lib().peer_disconnect_now(const_cast<ENetPeer*>(late), GoodbyeData(wire::Goodbye::Removed));
}

bool SessionEngine::Banned(std::uint32_t address, const std::optional<wire::SeatToken>& seat) const {
    return admission_.Banned(address) ||
           (seat && std::find(bannedSeats_.begin(), bannedSeats_.end(), *seat) != bannedSeats_.end());
}

void SessionEngine::RefuseBanned(ENetPeer* peer, const wire::FixedName& name) {
    session_enet::SendPacket(peer, wire::EncodeRefused(wire::RefusedReason::Banned));
    greeted_.erase(peer);
    Lib().peer_disconnect_later(peer, GoodbyeData(wire::Goodbye::Removed));
    const auto* text = reinterpret_cast<const char*>(name.data());
    NoteRefused(peer, std::string(text, strnlen(text, name.size())));
}

void SessionEngine::NoteRefused(const ENetPeer* peer, std::string who) {
    // The host's player learns who was turned away: the name asked for, else the address; once a
    // minute for an address, however often it knocks.
    if (!refusalNotes_.Take(peer->address.host, NowMs())) return;
    if (who.empty()) {
        char address[INET_ADDRSTRLEN] = {};
        in_addr from{};
        from.s_addr = peer->address.host;
        inet_ntop(AF_INET, &from, address, sizeof address);
        who = address;
    }
    wire::Bytes note(std::begin(kLobbyRefused), std::end(kLobbyRefused));
    note.insert(note.end(), who.begin(), who.end());
    Deliver(hostId_, std::move(note), peer);
}

std::int32_t SessionEngine::BanPlayer(std::int32_t id) {
    std::lock_guard lock(mutex_);
    if (role_ != Role::Host || id == 0 || id == localId_) return 0;
    const auto seat = std::find_if(seats_.begin(), seats_.end(), [&](const Seat& s) { return s.id == id; });
    if (seat == seats_.end()) return 0;
    admission_.Ban(seat->address);
    bannedSeats_.push_back(seat->token);
    if (ENetPeer* peer = seat->peer) {
        seat->peer = nullptr;
        seat->left = std::chrono::steady_clock::now();
        greeted_.erase(peer);
        std::erase_if(players_, [&](const Player& p) { return p.peer == peer; });
        // After what was sent to it before (a kick of the lobby's own arrives first).
        Lib().peer_disconnect_later(peer, GoodbyeData(wire::Goodbye::Removed));
        BroadcastPlayerList();
        Lib().host_flush(enet_);
    }
    return 1;
}

}  // namespace altavex
