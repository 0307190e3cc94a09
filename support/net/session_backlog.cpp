// Members that cannot keep up: ENet queues for a peer whatever is sent to it, however slowly the
// peer acknowledges, so a member on a slow line (or one that stopped reading) while others chat
// would make the host's queue to it grow without end. Past kMaxQueuedToMember it is let go: its
// queue goes, its seat stays for it to come back, and the host's player is told.
#include <algorithm>
#include <chrono>
#include <iterator>

#include "support/net/library_messages.h"
#include "support/net/session_enet.h"
#include "support/net/session_engine.h"
#include "support/records/byte_codec.h"

namespace altavex {
namespace {

// The bytes of the commands in one of a peer's queues.
std::size_t QueuedBytes(ENetList& commands) {
    std::size_t bytes = 0;
    for (ENetListNode* node = enet_list_begin(&commands); node != enet_list_end(&commands); node = enet_list_next(node))
        bytes += reinterpret_cast<const ENetOutgoingCommand*>(node)->fragmentLength;
    return bytes;
}

}  // namespace

void SessionEngine::DropSlowMembers() {
    std::vector<ENetPeer*> slow;
    for (const Player& player : players_)
        if (player.peer != nullptr &&
            QueuedBytes(player.peer->outgoingCommands) + QueuedBytes(player.peer->sentReliableCommands) >
                kMaxQueuedToMember)
            slow.push_back(player.peer);
    for (ENetPeer* peer : slow) {
        const Player* player = PlayerOf(peer);
        wire::Bytes note(std::begin(kLobbyTooSlow), std::end(kLobbyTooSlow));
        note.resize(note.size() + 4);
        PutInt32(note, 2, player->id);
        for (Seat& seat : seats_)
            if (seat.peer == peer) {
                seat.peer = nullptr;
                seat.left = std::chrono::steady_clock::now();
            }
        greeted_.erase(peer);
        std::erase_if(players_, [&](const Player& p) { return p.peer == peer; });
        // ENet's disconnect throws the queue away first. The goodbye is a lost connection's, so
        // that the member tries to come back to its seat.
        session_enet::Lib().peer_disconnect(peer, session_enet::GoodbyeData(wire::Goodbye::Lost));
        Deliver(hostId_, std::move(note), peer);
    }
    if (!slow.empty()) BroadcastPlayerList();
}

}  // namespace altavex
