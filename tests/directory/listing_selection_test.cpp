// Which listings a lister asks and which answers become rows: junk never takes the place of a
// real listing, and one address never fills the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/net/directory_selection.h"
#include "support/net/listing_identity.h"

namespace altavex {
namespace {

std::string Topic(int i) {
    char id[32];
    std::snprintf(id, sizeof id, "avx%016x", i);
    return std::string(kListingsTopicPrefix) + id;
}

std::string Listing(const std::string& address) {
    return EncodeListing({1, "Ann's duel", "duel.msn", address, 1, 8, true});
}

TEST(ListedEndpointsTest, OnlyWellFormedListingsOnListingTopicsCountTowardTheCap) {
    ListedEndpoints listed;
    // Ten thousand of each kind of junk, then more than the cap of listings of other shapes.
    for (int i = 0; i < 10000; ++i) {
        EXPECT_FALSE(listed.Take(Topic(i), "x"));
        EXPECT_FALSE(listed.Take(Topic(i), EncodeListing({2, "", "", "127.0.0.1:9", 0, 0, true})));
        EXPECT_FALSE(listed.Take(std::string(kListingsTopicPrefix) + "junk" + std::to_string(i), Listing("127.0.0.1:9")));
    }
    for (const std::string& topic : {std::string("altavex/v1/sessions/AVX0000000000000001"),
                                     std::string("altavex/v1/sessions/avx00000000000000011"),
                                     std::string("altavex/v1/sessions/avx000000000000001"),
                                     std::string("altavex/v1/other/avx0000000000000001"),
                                     std::string(kListingsTopicPrefix) + std::string(60000, 'a')})
        EXPECT_FALSE(listed.Take(topic, Listing("127.0.0.1:9"))) << topic.substr(0, 60);
    EXPECT_EQ(0u, listed.Considered());

    const auto real = listed.Take(Topic(1), Listing("198.51.100.7:27641"));
    ASSERT_TRUE(real);
    EXPECT_EQ(*ParseEndpoint("198.51.100.7:27641"), *real);
    EXPECT_FALSE(listed.Take(Topic(1), Listing("198.51.100.8:27641")));  // a topic counts once
    EXPECT_FALSE(listed.Take(Topic(2), Listing("198.51.100.7:27641")));  // an endpoint is asked once
    EXPECT_FALSE(listed.Take(Topic(3), ""));                             // a clearing
    EXPECT_EQ(2u, listed.Considered());
}

TEST(ListedEndpointsTest, AtMost32EndpointsOfOneAddressLoopbackIncluded) {
    for (const char* address : {"127.0.0.1", "203.0.113.9"}) {
        ListedEndpoints listed;
        int asked = 0;
        for (int i = 0; i < 40; ++i)
            asked += listed.Take(Topic(i), Listing(std::string(address) + ":" + std::to_string(1000 + i))) ? 1 : 0;
        EXPECT_EQ(32, asked) << address;
        EXPECT_TRUE(listed.Take(Topic(99), Listing("203.0.113.10:1000"))) << address;
    }
}

TEST(ChooseRowsTest, AddressesTakeTurnsAndGiveAtMostFourRowsEach) {
    struct Case {
        std::vector<std::uint32_t> answers;
        std::size_t capacity;
        std::vector<std::size_t> rows;
    };
    const std::vector<Case> cases = {
        {{}, 33, {}},
        {{1, 1, 1, 1, 1, 1, 2}, 33, {0, 6, 1, 2, 3}},
        {{1, 2, 1, 3, 2, 1}, 33, {0, 1, 3, 2, 4, 5}},
        {{1, 1, 1, 2, 3}, 2, {0, 3}},
        {{5, 5, 5, 5, 5, 5, 5, 5}, 33, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.rows, ChooseRows(c.answers, c.capacity));
    // Forty answers of one address and one of another: the other is not crowded out.
    std::vector<std::uint32_t> crowd(40, 7);
    crowd.push_back(8);
    const auto rows = ChooseRows(crowd, 33);
    EXPECT_EQ(5u, rows.size());
    EXPECT_EQ(40u, rows[1]);
}

}  // namespace
}  // namespace altavex
