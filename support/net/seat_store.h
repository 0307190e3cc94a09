// The seats a member holds: the seat token its host gave it for each session, kept in memory and
// in a file of its own, so that a member restarted after a crash comes back to the seat it had.
//
// The files are in SeatFolder(), one per session, named by the session token as 16 hex digits and
// holding the 16 token bytes. The program in that seat keeps its file locked (flock), so a second
// front end of the same user joining the same session does not take the first one's seat; the
// lock goes with the program, so one killed leaves its seat to the next.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/net/wire.h"

namespace altavex {

// $XDG_RUNTIME_DIR/altavex/seats, else altavex-<user id>/seats in the temp folder; every folder
// made 0700 when missing, and none taken that is not this user's own. Nothing when it cannot be.
std::optional<std::filesystem::path> SeatFolder();

// The file name of a session's seat.
std::string SeatFileName(std::uint64_t session);

class SeatStore final {
public:
    // Files older than this are removed when a new one is written.
    static constexpr std::chrono::hours kStaleAge{24};

    SeatStore() = default;
    ~SeatStore();
    SeatStore(const SeatStore&) = delete;
    SeatStore& operator=(const SeatStore&) = delete;

    // The token for the session: the one in memory, else the file's unless another program of
    // this user holds it.
    std::optional<wire::SeatToken> Find(std::uint64_t session);
    // Keeps the session's token in memory and in its file, written whole under a new name and
    // renamed over the old one, and held by this program from then on.
    void Keep(std::uint64_t session, const wire::SeatToken& seat);
    // Gives the session's seat up: memory and the file this program holds.
    void Forget(std::uint64_t session);

private:
    void Hold(int descriptor, std::uint64_t session);
    void LetGo();

    static constexpr std::size_t kRemembered = 16;
    std::vector<std::pair<std::uint64_t, wire::SeatToken>> memory_;  // newest last
    int held_ = -1;                                                  // the locked file, open
    std::uint64_t heldSession_ = 0;
};

}  // namespace altavex
