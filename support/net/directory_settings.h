// Section [directory] of support.ini: the MQTT broker that carries the internet game list. With
// no broker named there is no "Internet" provider and a hosted session is published nowhere.
#pragma once

#include <filesystem>
#include <string>

namespace altavex {

struct DirectorySettings {
    std::string broker;    // "host:port"; empty: no internet game list
    std::string cafile;    // when set, TLS to the broker with its certificate checked against this CA
    std::string username;  // optional login; never written to a log or shown
    std::string password;
    int waitMs = 2000;     // how long a listing waits for the broker to hand over the list

    bool Enabled() const { return !broker.empty(); }
};

// `installation` is the folder relative file names (cafile) are taken from.
DirectorySettings ReadDirectorySettings(const std::filesystem::path& supportIni,
                                        const std::filesystem::path& installation);

}  // namespace altavex
