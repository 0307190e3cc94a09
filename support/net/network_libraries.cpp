/*
 * Loads ENet, miniupnpc and libnatpmp with dlopen on first use and hands out tables of their
 * functions. Each library has one function-local static Loaded record holding its file name, a
 * once_flag, the table and any problem text. A public getter passes that record and its loader to
 * Get, which runs the loader under std::call_once and then returns the table or reports the stored
 * problem. Each loader only says which symbol fills which field and how the library starts; Load
 * does the opening, the lookups, the start and the messages. A Set...LibraryName call changes the
 * record's name, so it matters only before the first getter call.
 */
#include "support/net/network_libraries.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>
#include <type_traits>

namespace altavex {
namespace {

template <typename Table>
struct Loaded {
    explicit Loaded(const char* fileName) : name(fileName) {}
    // Guards the single load attempt: a failed load is never retried, and every later caller gets
    // the same `problem`.
    std::once_flag once;
    std::string name;
    Table functions{};
    // Set only once every function resolved and the start step succeeded; until then `functions`
    // stays zeroed.
    bool usable = false;
    std::string problem;
};

// Loads `loaded.name` and fills its table through `resolveAll(resolve)`, where resolve(function,
// symbol) looks one function up; `start`, when given, runs once all are there and says whether
// the library is ready. `what` names the library in the messages.
template <typename Table, typename ResolveAll, typename Start>
void Load(Loaded<Table>& loaded, const char* what, ResolveAll resolveAll, Start start) {
    // Local: nothing else in the process should find these names through it.
    void* handle = dlopen(loaded.name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* error = dlerror();
        loaded.problem = std::string(what) + " cannot be loaded (" + loaded.name + ")";
        std::fprintf(stderr, "korsupport: %s: %s\n", loaded.problem.c_str(), error != nullptr ? error : "");
        return;
    }
    std::string missing;
    auto resolve = [&](auto& function, const char* symbol) {
        // `function` is a reference to a table field, so remove_reference_t gives that field's
        // function-pointer type for the cast.
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, symbol));
        // Every field is still looked up, but only the first missing symbol goes into the message.
        if (function == nullptr && missing.empty()) missing = symbol;
    };
    // Filled in a local table and copied into `loaded` only at the end, so a failed load never
    // leaves a half-filled table behind.
    Table table{};
    resolveAll(table, resolve);
    if (!missing.empty()) {
        loaded.problem = std::string(what) + " " + loaded.name + " has no " + missing;
        std::fprintf(stderr, "korsupport: %s\n", loaded.problem.c_str());
        // Closed again because no table refers to it and its start step has not run.
        dlclose(handle);
        return;
    }
    if (!start(handle)) {
        loaded.problem = std::string(what) + " cannot be initialised";
        std::fprintf(stderr, "korsupport: %s\n", loaded.problem.c_str());
        return;  // kept loaded: its initialisation may have begun, and nothing is unloaded half-way
    }
    loaded.functions = table;
    loaded.usable = true;
}

template <typename Table>
const Table* Get(Loaded<Table>& loaded, std::string* problem, void (*load)(Loaded<Table>&)) {
    // Concurrent first callers block until the one load has finished, so all of them see its
    // outcome.
    std::call_once(loaded.once, [&loaded, load] { load(loaded); });
    if (!loaded.usable) {
        if (problem != nullptr) *problem = loaded.problem;
        return nullptr;
    }
    return &loaded.functions;
}

Loaded<EnetLibrary>& EnetState() {
    // Constructed on first use, with thread-safe initialisation; SetEnetLibraryName and Enet reach
    // the same record whichever runs first.
    static Loaded<EnetLibrary> loaded(kEnetLibraryName);
    return loaded;
}

Loaded<UpnpLibrary>& UpnpState() {
    static Loaded<UpnpLibrary> loaded(kUpnpLibraryName);
    return loaded;
}

Loaded<NatPmpLibrary>& NatPmpState() {
    static Loaded<NatPmpLibrary> loaded(kNatPmpLibraryName);
    return loaded;
}

// The start step for libraries that need no initialisation: always ready.
bool NothingToStart(void*) {
    return true;
}

void LoadEnet(Loaded<EnetLibrary>& loaded) {
    Load(
        loaded, "the session library (ENet)",
        [](EnetLibrary& f, auto& resolve) {
            resolve(f.host_create, "enet_host_create");
            resolve(f.host_destroy, "enet_host_destroy");
            resolve(f.host_connect, "enet_host_connect");
            resolve(f.host_flush, "enet_host_flush");
            resolve(f.host_service, "enet_host_service");
            resolve(f.packet_create, "enet_packet_create");
            resolve(f.packet_destroy, "enet_packet_destroy");
            resolve(f.peer_send, "enet_peer_send");
            resolve(f.peer_disconnect, "enet_peer_disconnect");
            resolve(f.peer_disconnect_later, "enet_peer_disconnect_later");
            resolve(f.peer_disconnect_now, "enet_peer_disconnect_now");
            resolve(f.peer_timeout, "enet_peer_timeout");
            resolve(f.socket_send, "enet_socket_send");
        },
        [](void* handle) {
            // Looked up here only and not kept in the table; a missing symbol or a nonzero return
            // fails the start, which leaves the library loaded.
            const auto initialise = reinterpret_cast<decltype(&::enet_initialize)>(dlsym(handle, "enet_initialize"));
            return initialise != nullptr && initialise() == 0;
        });
}

void LoadUpnp(Loaded<UpnpLibrary>& loaded) {
    Load(
        loaded, "the UPnP library (miniupnpc)",
        [](UpnpLibrary& f, auto& resolve) {
            resolve(f.DiscoverDevice, "upnpDiscoverDevice");
            resolve(f.FreeDevlist, "freeUPNPDevlist");
            resolve(f.GetIGDFromUrl, "UPNP_GetIGDFromUrl");
            resolve(f.FreeUrls, "FreeUPNPUrls");
            resolve(f.GetExternalIPAddress, "UPNP_GetExternalIPAddress");
            resolve(f.GetSpecificPortMappingEntry, "UPNP_GetSpecificPortMappingEntry");
            resolve(f.AddPortMapping, "UPNP_AddPortMapping");
            resolve(f.DeletePortMapping, "UPNP_DeletePortMapping");
        },
        NothingToStart);
}

void LoadNatPmp(Loaded<NatPmpLibrary>& loaded) {
    Load(
        loaded, "the NAT-PMP library (libnatpmp)",
        [](NatPmpLibrary& f, auto& resolve) {
            resolve(f.init, "initnatpmp");
            resolve(f.close, "closenatpmp");
            resolve(f.sendpublicaddressrequest, "sendpublicaddressrequest");
            resolve(f.sendnewportmappingrequest, "sendnewportmappingrequest");
            resolve(f.readresponseorretry, "readnatpmpresponseorretry");
            resolve(f.getrequesttimeout, "getnatpmprequesttimeout");
        },
        NothingToStart);
}

}  // namespace

const EnetLibrary* Enet(std::string* problem) {
    return Get(EnetState(), problem, &LoadEnet);
}

const UpnpLibrary* Upnp(std::string* problem) {
    return Get(UpnpState(), problem, &LoadUpnp);
}

const NatPmpLibrary* NatPmp(std::string* problem) {
    return Get(NatPmpState(), problem, &LoadNatPmp);
}

void SetEnetLibraryName(std::string name) {
    // Writes the name without locking and without checking `once`, so it has no effect once Enet()
    // has run.
    EnetState().name = std::move(name);
}

void SetUpnpLibraryName(std::string name) {
    UpnpState().name = std::move(name);
}

void SetNatPmpLibraryName(std::string name) {
    NatPmpState().name = std::move(name);
}

}  // namespace altavex
