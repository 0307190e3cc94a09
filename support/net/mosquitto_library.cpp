/*
 * Loads the MQTT client library and its crypto library at run time, once per process, and hands
 * out a table of their functions. Mosquitto runs Load under std::call_once, so concurrent first
 * calls load only once and every later call sees the same outcome. A failure is kept and never
 * retried. SetMosquittoLibraryName only has effect before the first Mosquitto call, because Load
 * reads the name during that single run.
 */
#include "support/net/mosquitto_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>

namespace altavex {
namespace {

struct Loaded {
    std::once_flag once;
    std::string name = kMosquittoLibraryName;
    MosquittoLibrary functions{};
    // Set only at the very end of a successful Load; every failure after symbol lookup clears
    // `functions` instead.
    bool usable = false;
    std::string problem;
};

Loaded& State() {
    static Loaded loaded;
    return loaded;
}

// `missing` keeps the first function the library lacks.
template <typename Function>
void Resolve(void* handle, const char* symbol, Function& function, std::string& missing) {
    // A missing symbol still leaves null in its slot; only the first missing name is recorded.
    function = reinterpret_cast<Function>(dlsym(handle, symbol));
    if (function == nullptr && missing.empty()) missing = symbol;
}

void Load(Loaded& loaded) {
    // Local: nothing else in the process should find these names through it.
    void* handle = dlopen(loaded.name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // Read right after the failed dlopen, while dlerror still describes that failure.
        const char* error = dlerror();
        loaded.problem = "the broker client library cannot be loaded (" + loaded.name + ")";
        std::fprintf(stderr, "korsupport: %s: %s\n", loaded.problem.c_str(), error != nullptr ? error : "");
        return;
    }
    MosquittoLibrary& f = loaded.functions;
    std::string missing;
    Resolve(handle, "mosquitto_new", f.create, missing);
    Resolve(handle, "mosquitto_destroy", f.destroy, missing);
    Resolve(handle, "mosquitto_int_option", f.int_option, missing);
    Resolve(handle, "mosquitto_username_pw_set", f.username_pw_set, missing);
    Resolve(handle, "mosquitto_tls_set", f.tls_set, missing);
    Resolve(handle, "mosquitto_tls_opts_set", f.tls_opts_set, missing);
    Resolve(handle, "mosquitto_tls_insecure_set", f.tls_insecure_set, missing);
    Resolve(handle, "mosquitto_threaded_set", f.threaded_set, missing);
    Resolve(handle, "mosquitto_will_set", f.will_set, missing);
    Resolve(handle, "mosquitto_connect_callback_set", f.connect_callback_set, missing);
    Resolve(handle, "mosquitto_publish_callback_set", f.publish_callback_set, missing);
    Resolve(handle, "mosquitto_subscribe_callback_set", f.subscribe_callback_set, missing);
    Resolve(handle, "mosquitto_message_callback_set", f.message_callback_set, missing);
    Resolve(handle, "mosquitto_connect_async", f.connect_async, missing);
    Resolve(handle, "mosquitto_reconnect_async", f.reconnect_async, missing);
    Resolve(handle, "mosquitto_disconnect", f.disconnect, missing);
    Resolve(handle, "mosquitto_publish", f.publish, missing);
    Resolve(handle, "mosquitto_subscribe", f.subscribe, missing);
    Resolve(handle, "mosquitto_loop", f.loop, missing);
    Resolve(handle, "mosquitto_loop_read", f.loop_read, missing);
    Resolve(handle, "mosquitto_loop_write", f.loop_write, missing);
    Resolve(handle, "mosquitto_loop_misc", f.loop_misc, missing);
    Resolve(handle, "mosquitto_socket", f.socket, missing);
    Resolve(handle, "mosquitto_want_write", f.want_write, missing);
    Resolve(handle, "mosquitto_strerror", f.strerror, missing);
    decltype(&::mosquitto_lib_init) libInit = nullptr;
    Resolve(handle, "mosquitto_lib_init", libInit, missing);
    // Already in the process with libmosquitto: this only finds it.
    void* crypto = dlopen(kCryptoLibraryName, RTLD_NOW | RTLD_LOCAL);
    // When the crypto library is missing, only its name is reported, since its two functions were
    // never looked up.
    if (crypto == nullptr && missing.empty()) missing = kCryptoLibraryName;
    if (crypto != nullptr) {
        Resolve(crypto, "EVP_Digest", f.digest, missing);
        Resolve(crypto, "EVP_sha256", f.sha256, missing);
    }
    if (!missing.empty()) {
        loaded.problem = "the broker client library " + loaded.name + " has no " + missing;
        std::fprintf(stderr, "korsupport: %s\n", loaded.problem.c_str());
        // No partial table is handed out: the table is emptied before the handle is closed.
        loaded.functions = {};
        dlclose(handle);
        return;
    }
    // Reached only when every symbol was found, so libInit is not null.
    if (libInit() != MOSQ_ERR_SUCCESS) {
        loaded.problem = "the broker client library cannot be initialised";
        std::fprintf(stderr, "korsupport: %s\n", loaded.problem.c_str());
        loaded.functions = {};
        return;  // kept loaded: its initialisation may have begun, and nothing is unloaded half-way
    }
    // Stays loaded for the rest of the process: its clients' threads and callbacks may outlive
    // any one user.
    loaded.usable = true;
}

}  // namespace

const MosquittoLibrary* Mosquitto(std::string* problem) {
    Loaded& loaded = State();
    // Load runs at most once, and a concurrent caller waits until it has finished.
    std::call_once(loaded.once, [&loaded] { Load(loaded); });
    if (!loaded.usable) {
        // `problem` may be null when the caller wants no reason.
        if (problem != nullptr) *problem = loaded.problem;
        return nullptr;
    }
    return &loaded.functions;
}

void SetMosquittoLibraryName(std::string name) {
    // Has effect only when called before the first Mosquitto call.
    State().name = std::move(name);
}

}  // namespace altavex
