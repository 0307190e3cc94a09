// What an attacker of the game list uses in the directory tests: raw MQTT connections by the
// thousand, clients holding listings of their own, a watcher of one topic, and a responder that
// answers the discovery query on many ports. All on loopback, in the tests' own namespace.
#pragma once

#include <arpa/inet.h>
#include <mosquitto.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/net/wire.h"

namespace altavex::testing {

inline std::string MqttString(const std::string& text) {
    std::string out;
    out += static_cast<char>(text.size() >> 8);
    out += static_cast<char>(text.size() & 0xFF);
    return out + text;
}

inline std::string MqttPacket(std::uint8_t head, const std::string& body) {
    std::string out(1, static_cast<char>(head));
    std::size_t length = body.size();
    do {
        std::uint8_t byte = length % 128;
        length /= 128;
        if (length > 0) byte |= 0x80;
        out += static_cast<char>(byte);
    } while (length > 0);
    return out + body;
}

// CONNECT (MQTT 3.1.1, clean session, no login), then a retained PUBLISH at QoS 0 when a topic is
// given, then DISCONNECT.
inline std::string RawSession(const std::string& clientId, const std::string& topic, const std::string& payload) {
    std::string bytes = MqttPacket(0x10, MqttString("MQTT") + "\x04\x02" + std::string("\x00\x3c", 2) + MqttString(clientId));
    if (!topic.empty()) bytes += MqttPacket(0x31, MqttString(topic) + payload);
    return bytes + MqttPacket(0xE0, "");
}

// Runs `count` raw sessions against 127.0.0.1:port, `batch` at once (within the broker's listen
// backlog: a connection beyond it waits a second for its SYN to be sent again); `session(i)` gives the bytes
// of the i-th. Returns how many the broker accepted (CONNACK 0).
template <typename Session>
int RawSessions(int port, int count, Session session, int batch = 64) {
    int accepted = 0;
    for (int first = 0; first < count; first += batch) {
        std::vector<int> sockets;
        for (int i = first; i < std::min(count, first + batch); ++i) {
            const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(port));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                close(fd);
                continue;
            }
            const std::string bytes = session(i);
            std::size_t sent = 0;
            while (sent < bytes.size()) {
                const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            sockets.push_back(fd);
        }
        // Each answer is read to its end, so the broker has handled the session before the next batch.
        for (const int fd : sockets) {
            std::string answer;
            char buffer[256];
            pollfd wait{fd, POLLIN, 0};
            while (poll(&wait, 1, 5000) > 0) {
                const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                answer.append(buffer, static_cast<std::size_t>(n));
            }
            if (answer.size() >= 4 && answer[0] == 0x20 && answer[3] == 0) ++accepted;
            close(fd);
        }
    }
    return accepted;
}

// A client that connects with the given id and password from `bindAddress`, publishes one
// retained payload on its own topic, and holds the connection until destroyed; destroyed, it
// drops the connection without a goodbye, as a killed program does. It sets no will.
class ListingHolder {
public:
    ListingHolder(int port, const std::string& clientId, const std::string& password, const std::string& bindAddress,
                  const std::string& payload) {
        mosquitto_lib_init();
        client_ = mosquitto_new(clientId.c_str(), true, this);
        mosquitto_int_option(client_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
        mosquitto_username_pw_set(client_, "host", password.c_str());
        mosquitto_connect_callback_set(client_, [](struct mosquitto*, void* self, int code) {
            static_cast<ListingHolder*>(self)->connack_ = code;
        });
        mosquitto_publish_callback_set(client_, [](struct mosquitto*, void* self, int) {
            static_cast<ListingHolder*>(self)->published_ = true;
        });
        if (mosquitto_connect_bind(client_, "127.0.0.1", port, 60, bindAddress.c_str()) != MOSQ_ERR_SUCCESS) return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (connack_ < 0 && std::chrono::steady_clock::now() < deadline)
            if (mosquitto_loop(client_, 50, 1) != MOSQ_ERR_SUCCESS) break;
        if (connack_ != 0) return;
        const std::string topic = "altavex/v1/sessions/" + clientId;
        mosquitto_publish(client_, nullptr, topic.c_str(), static_cast<int>(payload.size()), payload.data(), 1, true);
        while (!published_ && std::chrono::steady_clock::now() < deadline)
            if (mosquitto_loop(client_, 50, 1) != MOSQ_ERR_SUCCESS) break;
    }
    ~ListingHolder() { mosquitto_destroy(client_); }
    ListingHolder(const ListingHolder&) = delete;
    ListingHolder& operator=(const ListingHolder&) = delete;

    bool Accepted() const { return connack_ == 0; }

private:
    struct mosquitto* client_ = nullptr;
    int connack_ = -1;
    bool published_ = false;
};

// Every message on one topic from the moment it subscribed, retained or not.
class TopicWatcher {
public:
    TopicWatcher(int port, const std::string& topic) : topic_(topic) {
        mosquitto_lib_init();
        client_ = mosquitto_new("avxtestwatcher", true, this);
        mosquitto_connect_callback_set(client_, [](struct mosquitto* c, void* self, int) {
            mosquitto_subscribe(c, nullptr, static_cast<TopicWatcher*>(self)->topic_.c_str(), 1);
        });
        mosquitto_message_callback_set(client_, [](struct mosquitto*, void* self, const struct mosquitto_message* m) {
            auto& watcher = *static_cast<TopicWatcher*>(self);
            std::lock_guard lock(watcher.mutex_);
            watcher.payloads_.emplace_back(static_cast<const char*>(m->payload), static_cast<std::size_t>(m->payloadlen));
        });
        mosquitto_connect(client_, "127.0.0.1", port, 60);
        mosquitto_loop_start(client_);
    }
    ~TopicWatcher() {
        mosquitto_disconnect(client_);
        mosquitto_loop_stop(client_, false);
        mosquitto_destroy(client_);
    }
    std::vector<std::string> Payloads() const {
        std::lock_guard lock(mutex_);
        return payloads_;
    }

private:
    std::string topic_;
    struct mosquitto* client_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<std::string> payloads_;
};

// Answers the discovery query on `count` consecutive ports of `address`, as a host of the
// session named `name` would, and keeps every nonce it was sent.
class Responder {
public:
    Responder(const std::string& address, std::uint16_t firstPort, int count, const std::string& name) {
        for (int i = 0; i < count; ++i) {
            const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            sockaddr_in bound{};
            bound.sin_family = AF_INET;
            bound.sin_port = htons(static_cast<std::uint16_t>(firstPort + i));
            inet_pton(AF_INET, address.c_str(), &bound.sin_addr);
            if (bind(fd, reinterpret_cast<const sockaddr*>(&bound), sizeof bound) == 0) sockets_.push_back(fd);
            else close(fd);
        }
        std::copy_n(name.begin(), std::min(name.size(), answer_.name.size() - 1), answer_.name.begin());
        thread_ = std::thread([this] { Run(); });
    }
    ~Responder() {
        stop_ = true;
        thread_.join();
        for (const int fd : sockets_) close(fd);
    }
    std::size_t Bound() const { return sockets_.size(); }
    std::vector<std::uint64_t> Nonces() const {
        std::lock_guard lock(mutex_);
        return nonces_;
    }

private:
    void Run() {
        std::vector<pollfd> waits;
        for (const int fd : sockets_) waits.push_back({fd, POLLIN, 0});
        while (!stop_) {
            if (poll(waits.data(), waits.size(), 20) <= 0) continue;
            for (const pollfd& wait : waits) {
                if (!(wait.revents & POLLIN)) continue;
                std::uint8_t datagram[512];
                sockaddr_in from{};
                socklen_t size = sizeof from;
                const ssize_t n = recvfrom(wait.fd, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&from), &size);
                const auto nonce = n > 0 ? wire::DecodeQuery(std::span(datagram, static_cast<std::size_t>(n))) : std::nullopt;
                if (!nonce) continue;
                {
                    std::lock_guard lock(mutex_);
                    nonces_.push_back(*nonce);
                }
                wire::Answer answer = answer_;
                answer.nonce = *nonce;
                answer.token = *nonce ^ 0x5a5a;
                answer.port = 27641;
                answer.listed = true;
                const wire::Bytes bytes = wire::EncodeAnswer(answer);
                sendto(wait.fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&from), size);
            }
        }
    }

    std::vector<int> sockets_;
    wire::Answer answer_{};
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::uint64_t> nonces_;
    std::thread thread_;
};

}  // namespace altavex::testing
