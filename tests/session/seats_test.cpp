// Seats that survive a drop and bans that hold, between programs on the shared support library
// meeting on loopback: a member killed and started again, or cut off by a firewall rule for a
// while, comes back to its identifier; a stranger with a made-up token does not take anyone's;
// a banned member stays out and the host hears who knocked. And the seat files themselves.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "peer_process.h"
#include "support/korsupport.h"
#include "support/net/seat_store.h"
#include "temp_dir.h"

namespace altavex {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::Peer;

constexpr std::uint16_t kSeatsDiscoveryPort = 27661;
constexpr std::uint16_t kSeatsGamePort = 27662;

unsigned ModeOf(const fs::path& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) files.push_back(entry.path());
    return files;
}

// Sets an environment variable for one test, and puts back what was there.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SeatStoreTest, TheFileIsPrivateHeldByOneProgramAtATimeAndGoneWhenTheSeatIsGivenUp) {
    testing::TempDir runtime;
    ScopedVariable variable("XDG_RUNTIME_DIR", runtime.path().string());
    wire::SeatToken seat{};
    seat.fill(0x5A);
    const fs::path folder = runtime / "altavex/seats";
    const fs::path file = folder / SeatFileName(0x00ab00cd00ef0012u);
    EXPECT_EQ("00ab00cd00ef0012", file.filename().string());
    {
        SeatStore first;
        first.Keep(0x00ab00cd00ef0012u, seat);
        EXPECT_EQ(0600u, ModeOf(file));
        EXPECT_EQ(0700u, ModeOf(folder));
        EXPECT_EQ(0700u, ModeOf(runtime / "altavex"));
        EXPECT_EQ(1u, FilesIn(folder).size());  // no temporary file left beside it
        EXPECT_EQ(seat, first.Find(0x00ab00cd00ef0012u));

        // A second front end of the same user in the same session: the seat is taken.
        SeatStore second;
        EXPECT_FALSE(second.Find(0x00ab00cd00ef0012u));
        EXPECT_FALSE(second.Find(0x1234u));
    }
    // The first one crashed: its seat is free for the next.
    SeatStore next;
    EXPECT_EQ(seat, next.Find(0x00ab00cd00ef0012u));
    next.Forget(0x00ab00cd00ef0012u);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(next.Find(0x00ab00cd00ef0012u));
}

TEST(SeatStoreTest, StaleAndDamagedFilesAreNotTakenAndAForeignFolderIsRefused) {
    testing::TempDir runtime;
    ScopedVariable variable("XDG_RUNTIME_DIR", runtime.path().string());
    const fs::path folder = runtime / "altavex/seats";
    const fs::path old = runtime.Write("altavex/seats/0000000000000001", std::string(16, 'x'));
    const fs::path recent = runtime.Write("altavex/seats/0000000000000002", std::string(16, 'y'));
    const fs::path shortFile = runtime.Write("altavex/seats/0000000000000003", std::string(15, 'z'));
    fs::last_write_time(old, fs::file_time_type::clock::now() - 25h);
    fs::permissions(runtime / "altavex", fs::perms::owner_all | fs::perms::others_read);

    SeatStore store;
    EXPECT_FALSE(store.Find(3));  // not a token's length
    store.Keep(4, wire::SeatToken{});
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(recent));
    EXPECT_EQ(0700u, ModeOf(runtime / "altavex"));  // closed to others again

    // Without XDG_RUNTIME_DIR: a folder of the user's own in the temp folder, none of another's.
    testing::TempDir temp;
    ::unsetenv("XDG_RUNTIME_DIR");
    ScopedVariable tmpdir("TMPDIR", temp.path().string());
    const fs::path own = temp / ("altavex-" + std::to_string(geteuid()));
    ASSERT_EQ(own / "seats", SeatFolder());
    EXPECT_EQ(0700u, ModeOf(own));
    if (geteuid() != 0) GTEST_SKIP() << "handing the folder to another user needs root";
    ASSERT_EQ(0, chown(own.c_str(), 4242, 4242));
    EXPECT_FALSE(SeatFolder());
    ASSERT_EQ(0, chown(own.c_str(), 0, 0));
    fs::remove(own / "seats");
    fs::create_directory_symlink(temp.path(), own / "seats");
    EXPECT_FALSE(SeatFolder());  // a link is nobody's own folder
}

// A host and members of seat-host and seat-join session_peer processes, each member with a
// runtime folder of its own (its own seat files) unless it shares one to play a restart.
class SeatsTest : public ::testing::Test {
protected:
    testing::TempDir home;
    testing::TempDir runtimes;

    void WriteSettings(int holdSeconds, int peerTimeoutMs) {
        std::ostringstream ini;
        ini << "[network]\r\ndiscoveryport=" << kSeatsDiscoveryPort << "\r\ngameport=" << kSeatsGamePort
            << "\r\nbroadcast=127.255.255.255\r\nlistwait=300\r\nportmapping=off\r\npeertimeout=" << peerTimeoutMs
            << "\r\nSeatHoldSeconds=" << holdSeconds << "\r\n";
        home.Write("support.ini", ini.str());
    }
    void SetUp() override {
        WriteSettings(60, 4000);
        ::setenv("ALTAVEX_HOME", home.path().c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("ALTAVEX_HOME");
        ::unsetenv("XDG_RUNTIME_DIR");
    }

    fs::path Runtime(const std::string& who) {
        const fs::path folder = runtimes / who;
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all);
        return folder;
    }
    std::unique_ptr<Peer> Start(const std::string& role, const std::string& name, const fs::path& runtime) {
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        return std::make_unique<Peer>(std::vector<std::string>{role, name});
    }
    // The host, and its identifier.
    std::pair<std::unique_ptr<Peer>, std::int32_t> Host() {
        auto host = Start("seat-host", "Ann", Runtime("ann"));
        const auto hosting = host->WaitFor("HOSTING ", 10s);
        EXPECT_TRUE(hosting);
        return {std::move(host), hosting ? std::stoi(host->Line(*hosting).substr(8)) : 0};
    }
    // The identifier a join ended with; nothing when it failed.
    static std::optional<std::int32_t> Joined(Peer& member, std::size_t from = 0) {
        const auto line = member.WaitFor("JOIN", 20s, from);
        if (!line || member.Line(*line).rfind("JOINED ", 0) != 0) return std::nullopt;
        return std::stoi(member.Line(*line).substr(7));
    }
    // The problem a failed join ended with; nothing when it did not fail.
    static std::optional<int> JoinProblem(Peer& member, std::size_t from = 0) {
        const auto line = member.WaitFor("JOIN", 20s, from);
        if (!line || member.Line(*line).rfind("JOIN FAILED ", 0) != 0) return std::nullopt;
        return std::stoi(member.Line(*line).substr(12));
    }
    // Waits for the host's player list to be exactly these identifiers; the line's index.
    static std::optional<std::size_t> WaitForPlayers(Peer& host, std::set<std::int32_t> ids, std::size_t from = 0) {
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (std::chrono::steady_clock::now() < deadline) {
            const auto line = host.WaitFor("PLAYERS ", 1s, from);
            if (!line) continue;
            std::istringstream words(host.Line(*line).substr(8));
            std::size_t count = 0;
            words >> count;
            std::set<std::int32_t> listed;
            for (std::int32_t id; words >> id;) listed.insert(id);
            if (listed == ids && count == ids.size()) return line;
            from = *line + 1;
        }
        return std::nullopt;
    }
};

TEST_F(SeatsTest, AMemberKilledAndStartedAgainComesBackToItsSeatAndNobodyElseGetsIt) {
    auto [host, hostId] = Host();
    ASSERT_NE(0, hostId);
    const fs::path bobRuntime = Runtime("bob");
    auto bob = Start("seat-join", "Bob", bobRuntime);
    const std::int32_t bobId = Joined(*bob).value_or(0);
    ASSERT_NE(0, bobId);
    ASSERT_TRUE(WaitForPlayers(*host, {hostId, bobId}));
    const fs::path seats = bobRuntime / "altavex/seats";
    const auto files = FilesIn(seats);
    ASSERT_EQ(1u, files.size());
    EXPECT_EQ(16u, files[0].filename().string().size());
    EXPECT_EQ(0600u, ModeOf(files[0]));
    EXPECT_EQ(0700u, ModeOf(seats));

    // Killed, and back before the host noticed: the old connection gives way, the list never
    // loses the row.
    std::size_t seen = host->lines.size();
    bob->Kill();
    bob = Start("seat-join", "Bob", bobRuntime);
    EXPECT_EQ(bobId, Joined(*bob));

    // A stranger gets a new seat.
    auto cid = Start("seat-join", "Cid", Runtime("cid"));
    const std::int32_t cidId = Joined(*cid).value_or(0);
    ASSERT_NE(0, cidId);
    EXPECT_NE(bobId, cidId);
    ASSERT_TRUE(WaitForPlayers(*host, {hostId, bobId, cidId}, seen));
    for (std::size_t i = seen; i < host->lines.size(); ++i) EXPECT_NE(0u, host->Line(i).rfind("PLAYERS 1 ", 0));

    // Killed, gone from the host's list (the host's player hears it was lost, not left), and back
    // within the hold time.
    bob->Kill();
    ASSERT_TRUE(WaitForPlayers(*host, {hostId, cidId}, seen = host->lines.size()));
    EXPECT_TRUE(host->WaitFor("MSG 0 19 " + std::to_string(hostId) + " " + std::to_string(bobId), 10s, seen));
    bob = Start("seat-join", "Bob", bobRuntime);
    EXPECT_EQ(bobId, Joined(*bob));
    ASSERT_TRUE(WaitForPlayers(*host, {hostId, bobId, cidId}, host->lines.size()));

    // One who made a token up for the session takes nobody's seat.
    const fs::path danRuntime = Runtime("dan");
    fs::create_directories(danRuntime / "altavex/seats");
    {
        std::ofstream(danRuntime / "altavex/seats" / files[0].filename(), std::ios::binary) << "0123456789abcdef";
    }
    auto dan = Start("seat-join", "Dan", danRuntime);
    const std::int32_t danId = Joined(*dan).value_or(0);
    ASSERT_NE(0, danId);
    EXPECT_EQ(4u, std::set<std::int32_t>({hostId, bobId, cidId, danId}).size());
    EXPECT_TRUE(WaitForPlayers(*host, {hostId, bobId, cidId, danId}, host->lines.size()));

    // Leaving gives the seat up: the file goes.
    bob->Send("leave");
    ASSERT_TRUE(bob->WaitFor("LEFT", 10s));
    EXPECT_TRUE(FilesIn(seats).empty());
    EXPECT_TRUE(WaitForPlayers(*host, {hostId, cidId, danId}, host->lines.size()));
}

TEST_F(SeatsTest, ASeatIsNotHeldPastTheHoldTime) {
    WriteSettings(0, 1500);
    auto [host, hostId] = Host();
    const fs::path bobRuntime = Runtime("bob");
    auto bob = Start("seat-join", "Bob", bobRuntime);
    const std::int32_t bobId = Joined(*bob).value_or(0);
    ASSERT_NE(0, bobId);
    ASSERT_TRUE(WaitForPlayers(*host, {hostId, bobId}));
    bob->Kill();
    ASSERT_TRUE(WaitForPlayers(*host, {hostId}, host->lines.size()));
    bob = Start("seat-join", "Bob", bobRuntime);
    const std::int32_t again = Joined(*bob).value_or(0);
    ASSERT_NE(0, again);
    EXPECT_NE(bobId, again);
    EXPECT_TRUE(WaitForPlayers(*host, {hostId, again}, host->lines.size()));
}

// Runs an nft command; the tests that need it run in a network namespace of their own.
bool Nft(const std::string& arguments) {
    return std::system(("nft " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// Only loopback in this network namespace (the namespace's own list of interfaces, two lines of
// headings first): a rule made here touches no other network.
bool OnlyLoopback() {
    std::ifstream devices("/proc/net/dev");
    std::vector<std::string> names;
    for (std::string line; std::getline(devices, line);)
        if (const auto colon = line.find(':'); colon != std::string::npos) {
            std::istringstream name(line.substr(0, colon));
            names.emplace_back();
            name >> names.back();
        }
    return names == std::vector<std::string>{"lo"};
}

TEST_F(SeatsTest, AMemberCutOffForAWhileReadsLostAndComesBackToItsSeat) {
    if (std::system("command -v nft >/dev/null 2>&1") != 0) GTEST_SKIP() << "nft is not installed";
    if (!OnlyLoopback()) GTEST_SKIP() << "not in a network namespace with only loopback";
    WriteSettings(60, 1500);
    auto [host, hostId] = Host();
    auto bob = Start("seat-join", "Bob", Runtime("bob"));
    const std::int32_t bobId = Joined(*bob).value_or(0);
    ASSERT_NE(0, bobId);
    ASSERT_TRUE(WaitForPlayers(*host, {hostId, bobId}));

    const std::string port = std::to_string(kSeatsGamePort);
    ASSERT_TRUE(Nft("add table inet seats_test"));
    ASSERT_TRUE(Nft("add chain inet seats_test input '{ type filter hook input priority 0; policy accept; }'"));
    ASSERT_TRUE(Nft("add rule inet seats_test input udp dport " + port + " drop"));
    ASSERT_TRUE(Nft("add rule inet seats_test input udp sport " + port + " drop"));
    const auto lost = bob->WaitFor("MSG 0 17 " + std::to_string(hostId), 15s);
    const auto gone = WaitForPlayers(*host, {hostId}, host->lines.size());
    Nft("delete table inet seats_test");
    ASSERT_TRUE(lost);
    ASSERT_TRUE(gone);
    EXPECT_FALSE(bob->WaitFor("MSG 0 3 ", 0ms));

    const std::size_t before = bob->lines.size();
    bob->Send("rejoin");
    EXPECT_EQ(bobId, Joined(*bob, before));
    EXPECT_TRUE(WaitForPlayers(*host, {hostId, bobId}, host->lines.size()));

    // A host that closes on purpose still says CLOSE.
    host->Send("quit");
    EXPECT_TRUE(bob->WaitFor("MSG 0 3 " + std::to_string(hostId), 10s, before));
}

TEST_F(SeatsTest, ABannedMemberStaysOutAndTheHostHearsWhoKnocked) {
    auto [host, hostId] = Host();
    auto bob = Start("seat-join", "Bob", Runtime("bob"));
    const std::int32_t bobId = Joined(*bob).value_or(0);
    auto cid = Start("seat-join", "Cid", Runtime("cid"));
    const std::int32_t cidId = Joined(*cid).value_or(0);
    ASSERT_NE(0, bobId);
    ASSERT_NE(0, cidId);
    ASSERT_TRUE(WaitForPlayers(*host, {hostId, bobId, cidId}));

    // Only a member of the session can be banned; the host is none.
    for (const std::int32_t id : {hostId, 0, bobId ^ cidId ^ 1}) {
        const std::size_t from = host->lines.size();
        host->Send("ban " + std::to_string(id));
        const auto answer = host->WaitFor("BANNED ", 10s, from);
        ASSERT_TRUE(answer);
        EXPECT_EQ("BANNED 0", host->Line(*answer)) << id;
    }

    // A member that left already can be kept out too.
    cid->Send("leave");
    ASSERT_TRUE(WaitForPlayers(*host, {hostId, bobId}, host->lines.size()));
    std::size_t from = host->lines.size();
    host->Send("ban " + std::to_string(cidId));
    ASSERT_TRUE(host->WaitFor("BANNED 1", 10s, from));

    host->Send("ban " + std::to_string(bobId));
    ASSERT_TRUE(host->WaitFor("BANNED 1", 10s, from = host->lines.size()));
    EXPECT_TRUE(bob->WaitFor("MSG 0 3 " + std::to_string(hostId), 10s));
    EXPECT_TRUE(WaitForPlayers(*host, {hostId}, from));

    // Back: turned away at its connect, before it names itself, and the host's player hears the
    // address.
    std::size_t before = bob->lines.size();
    bob->Send("rejoin");
    EXPECT_EQ(KORSUPPORT_PROBLEM_REFUSED, JoinProblem(*bob, before));
    EXPECT_TRUE(host->WaitFor("MSG 0 18 " + std::to_string(hostId) + " 127.0.0.1", 10s, from));

    // From the same address with no token at all (the banned one's machine): refused as well, and
    // not told of again within the minute.
    auto eve = Start("seat-join", "Eve", Runtime("eve"));
    EXPECT_EQ(KORSUPPORT_PROBLEM_REFUSED, JoinProblem(*eve));
    EXPECT_EQ(1, std::count_if(host->lines.begin() + static_cast<std::ptrdiff_t>(from), host->lines.end(),
                               [](const std::string& line) { return line.rfind("MSG 0 18 ", 0) == 0; }));
    for (std::size_t i = from; i < host->lines.size(); ++i)
        EXPECT_EQ(std::string::npos, host->Line(i).find("PLAYERS 2")) << "a refused player was listed";
    // Members that left, were banned or refused were not lost.
    EXPECT_FALSE(host->WaitFor("MSG 0 19 ", 0ms));
}

}  // namespace
}  // namespace altavex
