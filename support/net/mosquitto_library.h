// libmosquitto, loaded the first time the internet game list is used. It brings libssl and
// libcrypto along, which a start of the front end has no use for: only a listing on "Internet" or
// a game hosted with a broker ever talks to one. <mosquitto.h> is included for its types and
// constants only; every call goes through the table below.
#pragma once

#include <mosquitto.h>
#include <openssl/evp.h>

#include <string>

namespace altavex {

// The functions of libmosquitto the broker clients use, by their own names without the prefix.
struct MosquittoLibrary {
    decltype(&::mosquitto_new) create;
    decltype(&::mosquitto_destroy) destroy;
    decltype(&::mosquitto_int_option) int_option;
    decltype(&::mosquitto_username_pw_set) username_pw_set;
    decltype(&::mosquitto_tls_set) tls_set;
    decltype(&::mosquitto_tls_opts_set) tls_opts_set;
    decltype(&::mosquitto_tls_insecure_set) tls_insecure_set;
    decltype(&::mosquitto_threaded_set) threaded_set;
    decltype(&::mosquitto_will_set) will_set;
    decltype(&::mosquitto_connect_callback_set) connect_callback_set;
    decltype(&::mosquitto_publish_callback_set) publish_callback_set;
    decltype(&::mosquitto_subscribe_callback_set) subscribe_callback_set;
    decltype(&::mosquitto_message_callback_set) message_callback_set;
    decltype(&::mosquitto_connect_async) connect_async;
    decltype(&::mosquitto_reconnect_async) reconnect_async;
    decltype(&::mosquitto_disconnect) disconnect;
    decltype(&::mosquitto_publish) publish;
    decltype(&::mosquitto_subscribe) subscribe;
    decltype(&::mosquitto_loop) loop;
    decltype(&::mosquitto_loop_read) loop_read;
    decltype(&::mosquitto_loop_write) loop_write;
    decltype(&::mosquitto_loop_misc) loop_misc;
    decltype(&::mosquitto_socket) socket;
    decltype(&::mosquitto_want_write) want_write;
    decltype(&::mosquitto_strerror) strerror;
    // From the libcrypto libmosquitto brings: SHA-256 of a host's secret gives its client id.
    decltype(&::EVP_Digest) digest;
    decltype(&::EVP_sha256) sha256;
};

inline constexpr const char* kMosquittoLibraryName = "libmosquitto.so.1";
inline constexpr const char* kCryptoLibraryName = "libcrypto.so.3";

// The library, loaded and initialised once for the whole process whichever thread asks first;
// null when it cannot be loaded or lacks a function (said once on stderr, and in `problem` when
// given).
const MosquittoLibrary* Mosquitto(std::string* problem = nullptr);

// Which file Mosquitto() loads. Only before its first call: tests name one that is not there.
void SetMosquittoLibraryName(std::string name);

}  // namespace altavex
