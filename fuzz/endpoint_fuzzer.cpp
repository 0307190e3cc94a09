// The "a.b.c.d:port" endpoint that listings carry (support/net/directory_listing.h): one that is
// taken is written back as the very same text, names one machine (never "this network",
// multicast or the broadcast address) on a port from 1 to 65535, and is the address the system's
// own reading of a dotted address gives.
#include <arpa/inet.h>

#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "support/net/directory_listing.h"
#include "support/net/ipv4_ranges.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace altavex;
    using fuzz::Require;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto endpoint = ParseEndpoint(text);
    if (!endpoint) return 0;

    Require(EndpointText(*endpoint) == text, "a taken endpoint is written back as the same text");
    Require(ParseEndpoint(EndpointText(*endpoint)) == endpoint, "a written endpoint reads back the same");
    Require(endpoint->port != 0, "the port is not 0");
    Require(IsUnicastTarget(endpoint->address), "the address names one machine");

    const std::string host(text.substr(0, text.find(':')));
    in_addr system{};
    Require(inet_pton(AF_INET, host.c_str(), &system) == 1 && ntohl(system.s_addr) == endpoint->address,
            "the address is the one inet_pton reads");
    return 0;
}
