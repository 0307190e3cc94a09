// The internet game list's listing (support/net/directory_listing.h): the decoder takes any bytes
// without reading past them, whatever it accepts is bounded as documented, and a listing written
// and read back is the same listing, written the same way again.
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "support/net/directory_listing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace altavex;
    using fuzz::Require;
    // A copy of exactly the input's size, so that any read past it is caught.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const DecodedListing decoded = DecodeListing(bytes);
    Require(decoded.listing.has_value() == (decoded.problem == ListingProblem::None), "a listing or a problem");
    if (size > kMaxListingBytes) Require(decoded.problem == ListingProblem::TooLong, "over 1 KB is too long");
    if (!decoded.listing) return 0;
    const DirectoryListing& listing = *decoded.listing;
    Require(listing.version == kListingVersion, "only this version");
    Require(listing.name.size() <= kMaxListingText && listing.mission.size() <= kMaxListingText,
            "texts within their bound");
    Require(listing.players >= 0 && listing.players <= kMaxListingPlayers && listing.max >= 0 &&
                listing.max <= kMaxListingPlayers,
            "numbers within their bound");
    Require(ParseEndpoint(listing.address).has_value(), "a numeric endpoint");

    const std::string written = EncodeListing(listing);
    const DecodedListing reread = DecodeListing(written);
    Require(reread.listing.has_value() && *reread.listing == listing, "a listing written reads back the same");
    Require(EncodeListing(*reread.listing) == written, "writing it again gives the same bytes");
    return 0;
}
