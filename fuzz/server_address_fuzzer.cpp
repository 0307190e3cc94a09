// A server's address as the player types it (support/net/server_address.h): one that is taken is
// written back (the form support.ini keeps) as a text that reads back as the same server; a name
// is never one the resolver would read as a numeric address ("0x7f.1", "127.1"), and a numeric
// address is four decimal numbers naming one machine.
#include <arpa/inet.h>

#include <algorithm>
#include <string>

#include "fuzz/fuzz_check.h"
#include "support/net/ipv4_ranges.h"
#include "support/net/server_address.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace altavex;
    using fuzz::Require;
    // The first two bytes are the default port (little-endian; 0 read as 1), the rest the text.
    if (size < 2) return 0;
    const auto defaultPort = static_cast<std::uint16_t>(std::max(1, data[0] | data[1] << 8));
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    const auto parsed = ParseServerAddress(text, defaultPort);
    if (const auto* error = std::get_if<AddressError>(&parsed)) {
        Require(!error->text.empty(), "a refused address says why");
        return 0;
    }
    const ServerAddress& server = std::get<ServerAddress>(parsed);

    const std::string written = server.Text(defaultPort);
    const auto reread = ParseServerAddress(written, defaultPort);
    Require(std::holds_alternative<ServerAddress>(reread) && std::get<ServerAddress>(reread) == server,
            "a kept address reads back as the same server");
    Require(std::get<ServerAddress>(reread).Text(defaultPort) == written, "writing it again gives the same text");
    Require(server.port != 0, "the port is not 0");
    Require(!server.host.empty() && server.host.size() <= 253, "the host is 1 to 253 characters");
    Require(std::all_of(server.host.begin(), server.host.end(),
                        [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'; }),
            "the host is lower-case letters, digits, '-' and '.'");

    in_addr address{};
    const bool systemReadsANumber = inet_aton(server.host.c_str(), &address) != 0;
    if (server.numeric) {
        char dotted[INET_ADDRSTRLEN] = {};
        Require(systemReadsANumber && inet_ntop(AF_INET, &address, dotted, sizeof dotted) != nullptr &&
                    server.host == dotted,
                "a numeric address is written as four decimal numbers");
        Require(IsUnicastTarget(ntohl(address.s_addr)), "a numeric address names one machine");
    } else {
        Require(!systemReadsANumber, "a name is never read as a numeric address");
    }
    return 0;
}
