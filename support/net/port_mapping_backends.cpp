// The two ways of asking a home router for a port: UPnP IGD over miniupnpc and NAT-PMP over
// libnatpmp. Each takes answers only from the default gateway of this machine.
#include <arpa/inet.h>
#include <poll.h>
#include <sys/time.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "support/net/network_libraries.h"
#include "support/net/port_mapping.h"

namespace altavex {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kDescription = "Altavex session";
constexpr int kUpnpConflict = 718;        // ConflictInMappingEntry: another machine has the port
constexpr int kUpnpPermanentOnly = 725;   // OnlyPermanentLeasesSupported: only a lease of 0 is taken
constexpr auto kNatPmpAnswerWait = std::chrono::milliseconds(1000);

// The host of "http://host:port/path", as an IPv4 address in network order.
std::optional<std::uint32_t> UrlHost(const char* url) {
    if (url == nullptr) return std::nullopt;
    std::string_view text(url);
    constexpr std::string_view kScheme = "http://";
    if (text.substr(0, kScheme.size()) != kScheme) return std::nullopt;
    text.remove_prefix(kScheme.size());
    const auto end = text.find_first_of(":/");
    const std::string host(text.substr(0, end));
    in_addr address{};
    if (inet_pton(AF_INET, host.c_str(), &address) != 1) return std::nullopt;
    return address.s_addr;
}

class UpnpBackend final : public MappingBackend {
public:
    ~UpnpBackend() override {
        if (haveUrls_) upnp_->FreeUrls(&urls_);
    }

    const char* Name() const override { return "UPnP"; }

    bool Discover(std::chrono::milliseconds wait) override {
        const auto gateway = DefaultGateway();
        if (!gateway) return false;
        // Without the library there is no UPnP router to be found (said once on stderr).
        const UpnpLibrary* upnp = Upnp();
        if (upnp == nullptr) return false;
        upnp_ = upnp;
        int error = 0;
        // Only the IGD type is searched: each type searched costs the whole wait when none answers.
        UPNPDev* devices = upnp->DiscoverDevice("urn:schemas-upnp-org:device:InternetGatewayDevice:1",
                                                static_cast<int>(wait.count()), nullptr, nullptr, 0, 0, 2, &error);
        for (const UPNPDev* device = devices; device != nullptr && !haveUrls_; device = device->pNext) {
            // Anyone on the network can answer a search; only the gateway's description is read.
            if (UrlHost(device->descURL) != gateway) continue;
            UPNPUrls urls{};
            IGDdatas data{};
            std::array<char, 64> lan{};
            if (upnp->GetIGDFromUrl(device->descURL, &urls, &data, lan.data(), static_cast<int>(lan.size())) != 1)
                continue;
            if (UrlHost(urls.controlURL) != gateway || lan[0] == '\0') {
                upnp->FreeUrls(&urls);
                continue;
            }
            urls_ = urls;
            data_ = data;
            lanAddress_ = lan.data();
            haveUrls_ = true;
        }
        upnp->FreeDevlist(devices);
        return haveUrls_;
    }

    std::optional<std::string> ExternalAddress() override {
        std::array<char, 40> address{};
        if (upnp_->GetExternalIPAddress(urls_.controlURL, data_.first.servicetype, address.data()) !=
            UPNPCOMMAND_SUCCESS)
            return std::nullopt;
        address.back() = '\0';
        return std::string(address.data());
    }

    MapResult Map(std::uint16_t internalPort, std::uint16_t externalPort, int leaseSeconds) override {
        const std::string external = std::to_string(externalPort);
        const std::string internal = std::to_string(internalPort);
        const std::string lease = std::to_string(leaseSeconds);
        // A router may "update" a mapping of this port held by another program, even of this
        // machine, and leave it pointing there: a port forwarded elsewhere counts as taken.
        std::array<char, 64> client{};
        std::array<char, 16> port{};
        std::array<char, 96> description{};
        std::array<char, 8> enabled{};
        std::array<char, 24> duration{};
        if (upnp_->GetSpecificPortMappingEntry(urls_.controlURL, data_.first.servicetype, external.c_str(), "UDP",
                                               nullptr, client.data(), port.data(), description.data(), enabled.data(),
                                               duration.data()) == UPNPCOMMAND_SUCCESS) {
            client.back() = '\0';
            port.back() = '\0';
            if (lanAddress_ != client.data() || internal != port.data()) return {MapOutcome::Taken, 0, 0};
        }
        const int result =
            upnp_->AddPortMapping(urls_.controlURL, data_.first.servicetype, external.c_str(), internal.c_str(),
                                  lanAddress_.c_str(), kDescription, "UDP", nullptr, lease.c_str());
        if (result == UPNPCOMMAND_SUCCESS) return {MapOutcome::Granted, externalPort, leaseSeconds};
        if (result == kUpnpPermanentOnly) return {MapOutcome::PermanentOnly, 0, 0};
        return {result == kUpnpConflict ? MapOutcome::Taken : MapOutcome::Failed, 0, 0};
    }

    void Unmap(std::uint16_t /*internalPort*/, std::uint16_t externalPort) override {
        const std::string external = std::to_string(externalPort);
        upnp_->DeletePortMapping(urls_.controlURL, data_.first.servicetype, external.c_str(), "UDP", nullptr);
    }

private:
    const UpnpLibrary* upnp_ = nullptr;  // set by a Discover that found the library
    UPNPUrls urls_{};
    IGDdatas data_{};
    std::string lanAddress_;
    bool haveUrls_ = false;
};

class NatPmpBackend final : public MappingBackend {
public:
    ~NatPmpBackend() override {
        if (open_) lib_->close(&natpmp_);
    }

    const char* Name() const override { return "NAT-PMP"; }

    bool Discover(std::chrono::milliseconds wait) override {
        // libnatpmp sends to the default gateway from a socket connected to it, and drops
        // answers from any other address. Without the library there is no NAT-PMP router to be
        // found (said once on stderr).
        const NatPmpLibrary* natpmp = NatPmp();
        if (natpmp == nullptr) return false;
        lib_ = natpmp;
        if (natpmp->init(&natpmp_, 0, 0) < 0) return false;
        open_ = true;
        if (lib_->sendpublicaddressrequest(&natpmp_) < 0) return false;
        natpmpresp_t response{};
        if (!Answer(wait, response) || response.type != NATPMP_RESPTYPE_PUBLICADDRESS) return false;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &response.pnu.publicaddress.addr, text, sizeof text);
        externalAddress_ = text;
        return true;
    }

    std::optional<std::string> ExternalAddress() override {
        if (externalAddress_.empty()) return std::nullopt;
        return externalAddress_;
    }

    MapResult Map(std::uint16_t internalPort, std::uint16_t externalPort, int leaseSeconds) override {
        if (lib_->sendnewportmappingrequest(&natpmp_, NATPMP_PROTOCOL_UDP, internalPort, externalPort,
                                            static_cast<std::uint32_t>(leaseSeconds)) < 0)
            return {};
        natpmpresp_t response{};
        if (!Answer(kNatPmpAnswerWait, response) || response.type != NATPMP_RESPTYPE_UDPPORTMAPPING ||
            response.pnu.newportmapping.privateport != internalPort)
            return {};
        // A lifetime of 0 is how NAT-PMP says a mapping is gone, not granted for ever.
        if (response.pnu.newportmapping.lifetime == 0) return {};
        // The router picks another external port by itself when the asked one is taken.
        // A lifetime longer than asked is renewed as if it were the one asked (and never read as
        // a negative number).
        return {MapOutcome::Granted, response.pnu.newportmapping.mappedpublicport,
                static_cast<int>(std::min<std::uint32_t>(response.pnu.newportmapping.lifetime,
                                                         static_cast<std::uint32_t>(leaseSeconds)))};
    }

    void Unmap(std::uint16_t internalPort, std::uint16_t /*externalPort*/) override {
        // A lifetime of 0 removes the mapping of the internal port.
        if (lib_->sendnewportmappingrequest(&natpmp_, NATPMP_PROTOCOL_UDP, internalPort, 0, 0) < 0) return;
        natpmpresp_t response{};
        Answer(kNatPmpAnswerWait, response);
    }

private:
    // Waits for the answer to the request just sent, with libnatpmp's retries but our deadline
    // (its own back-off would try nine times over minutes).
    bool Answer(std::chrono::milliseconds wait, natpmpresp_t& response) {
        const auto deadline = Clock::now() + wait;
        for (;;) {
            const int result = lib_->readresponseorretry(&natpmp_, &response);
            if (result == 0) return true;
            if (result != NATPMP_TRYAGAIN) return false;
            timeval retry{};
            lib_->getrequesttimeout(&natpmp_, &retry);
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return false;
            const long long retryMs = static_cast<long long>(retry.tv_sec) * 1000 + retry.tv_usec / 1000;
            pollfd socketWait{natpmp_.s, POLLIN, 0};
            poll(&socketWait, 1, static_cast<int>(std::clamp<long long>(retryMs, 1, left.count())));
        }
    }

    const NatPmpLibrary* lib_ = nullptr;  // set by a Discover that found the library
    natpmp_t natpmp_{};
    bool open_ = false;
    std::string externalAddress_;
};

}  // namespace

std::unique_ptr<MappingBackend> MakeUpnpBackend() {
    return std::make_unique<UpnpBackend>();
}

std::unique_ptr<MappingBackend> MakeNatPmpBackend() {
    return std::make_unique<NatPmpBackend>();
}

}  // namespace altavex
