// ENet, miniupnpc and libnatpmp, loaded the first time a session needs them rather than with
// the support library: a start of the front end has no use for any of them, only a hosted or
// joined session (ENet) and a hosted one asking the home router for a port (UPnP, NAT-PMP). The
// headers are included for their types and constants only; every call goes through the tables.
#pragma once

#include <enet/enet.h>
#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>
#include <natpmp.h>

#include <string>

namespace altavex {

// The functions of ENet the session engine uses, by their names without the prefix. ENet is
// initialised once it is loaded.
struct EnetLibrary {
    decltype(&::enet_host_create) host_create;
    decltype(&::enet_host_destroy) host_destroy;
    decltype(&::enet_host_connect) host_connect;
    decltype(&::enet_host_flush) host_flush;
    decltype(&::enet_host_service) host_service;
    decltype(&::enet_packet_create) packet_create;
    decltype(&::enet_packet_destroy) packet_destroy;
    decltype(&::enet_peer_send) peer_send;
    decltype(&::enet_peer_disconnect) peer_disconnect;
    decltype(&::enet_peer_disconnect_later) peer_disconnect_later;
    decltype(&::enet_peer_disconnect_now) peer_disconnect_now;
    decltype(&::enet_peer_timeout) peer_timeout;
    decltype(&::enet_socket_send) socket_send;
};

// The functions of miniupnpc the UPnP port mapping uses.
struct UpnpLibrary {
    decltype(&::upnpDiscoverDevice) DiscoverDevice;
    decltype(&::freeUPNPDevlist) FreeDevlist;
    decltype(&::UPNP_GetIGDFromUrl) GetIGDFromUrl;
    decltype(&::FreeUPNPUrls) FreeUrls;
    decltype(&::UPNP_GetExternalIPAddress) GetExternalIPAddress;
    decltype(&::UPNP_GetSpecificPortMappingEntry) GetSpecificPortMappingEntry;
    decltype(&::UPNP_AddPortMapping) AddPortMapping;
    decltype(&::UPNP_DeletePortMapping) DeletePortMapping;
};

// The functions of libnatpmp the NAT-PMP port mapping uses.
struct NatPmpLibrary {
    decltype(&::initnatpmp) init;
    decltype(&::closenatpmp) close;
    decltype(&::sendpublicaddressrequest) sendpublicaddressrequest;
    decltype(&::sendnewportmappingrequest) sendnewportmappingrequest;
    decltype(&::readnatpmpresponseorretry) readresponseorretry;
    decltype(&::getnatpmprequesttimeout) getrequesttimeout;
};

inline constexpr const char* kEnetLibraryName = "libenet.so.7";
inline constexpr const char* kUpnpLibraryName = "libminiupnpc.so.17";
inline constexpr const char* kNatPmpLibraryName = "libnatpmp.so.1";

// Each library, loaded (and ENet initialised) once for the whole process whichever thread asks
// first; null when it cannot be loaded, lacks a function or does not start (said once on stderr,
// and in `problem` when given). Each stays loaded to the end of the process.
const EnetLibrary* Enet(std::string* problem = nullptr);
const UpnpLibrary* Upnp(std::string* problem = nullptr);
const NatPmpLibrary* NatPmp(std::string* problem = nullptr);

// Which file each loads. Only before its first call: tests name one that is not there.
void SetEnetLibraryName(std::string name);
void SetUpnpLibraryName(std::string name);
void SetNatPmpLibraryName(std::string name);

}  // namespace altavex
