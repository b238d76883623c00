// SPDX-License-Identifier: GPL-3.0-or-later
#include "tcp_relay.h"

#include <QFile>

#include <algorithm>
#include <arpa/inet.h>
#include <fcntl.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace quilm::test {
namespace {

// Forwards bytes both ways between loopback TCP clients and a Unix socket, with one relayed pair
// for each accepted client. The constructor sets up the listener and the wake-up pipe before it
// starts the thread, and run() then owns the pairs alone, so they need no lock. The test's thread
// steers the loop through atomic flags. When either side ends or fails, close_both() marks the
// whole pair with -1 and the end of the round erases it.
struct relayed {
    int client = -1;
    int server = -1;
    bool commit_sent = false; // its COMMIT went on; the answer is to be lost
};

int connect_unix(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(),
                std::min<std::size_t>(name.size(), sizeof address.sun_path - 1));
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A send may take only part of the data: with 4 of 10 bytes taken, the loop goes on with the other
// 6. MSG_NOSIGNAL makes a vanished peer a false result instead of a SIGPIPE.
bool send_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void close_both(relayed& r) {
    ::close(r.client);
    ::close(r.server);
    r.client = r.server = -1;
}

} // namespace

tcp_relay::tcp_relay(QString unix_socket)
    : unix_socket_(std::move(unix_socket)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The zeroed address asks for port 0, so the system picks a free one, and getsockname() reads
    // back which.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(wake_, O_CLOEXEC) != 0)
        throw std::runtime_error("the relay cannot listen");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { run(); });
}

tcp_relay::~tcp_relay() {
    // Set before the wake-up byte, so that the loop finds it true when poll() returns. The
    // descriptors are closed after join() because the thread polls them until then.
    stopping_ = true;
    const char byte = 0;
    [[maybe_unused]] const ssize_t woken = ::write(wake_[1], &byte, 1);
    thread_.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

void tcp_relay::run() {
    std::vector<relayed> connections;
    std::vector<char> buffer(64 * 1024);
    while (!stopping_) {
        // Rebuilt each round: entries 0 and 1 are fixed, and pair i has its client at 2 + 2i and
        // its server at 3 + 2i, so pair 1 is at 4 and 5.
        std::vector<pollfd> watched{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        const bool stalled = stalled_;
        for (const relayed& r : connections) {
            // Stalled: nothing is read, so nothing goes on, as on a path that drops packets.
            const short events = stalled ? short(0) : short(POLLIN);
            watched.push_back({r.client, events, 0});
            watched.push_back({r.server, events, 0});
        }
        // A stall ends without a wake-up: look again now and then.
        if (::poll(watched.data(), watched.size(), 20) < 0)
            continue;
        // A client accepted below has no entry in watched yet, so the loop over the pairs stops at
        // the count that was polled.
        const std::size_t polled = connections.size();
        if (watched[1].revents & POLLIN) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            const int server = client >= 0 ? connect_unix(unix_socket_) : -1;
            if (server >= 0)
                connections.push_back({client, server});
            else if (client >= 0)
                ::close(client);
        }
        for (std::size_t i = 0; i < polled; ++i) {
            relayed& r = connections[i];
            const pollfd& from_client = watched[2 + 2 * i];
            const pollfd& from_server = watched[3 + 2 * i];
            if (from_client.revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::recv(r.client, buffer.data(), buffer.size(), 0);
                const std::string_view sent(buffer.data(), n > 0 ? std::size_t(n) : 0);
                if (n <= 0 || !send_all(r.server, buffer.data(), std::size_t(n))) {
                    close_both(r);
                    continue;
                }
                // exchange() runs only when the text is found, so the request stays armed until
                // then and is used up by one connection.
                if (sent.find("COMMIT") != std::string_view::npos &&
                    lose_commit_answer_.exchange(false))
                    r.commit_sent = true;
            }
            if (from_server.revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::recv(r.server, buffer.data(), buffer.size(), 0);
                if (n > 0 && r.commit_sent) {
                    // The server has answered: it committed. The program never hears it.
                    ++answers_lost_;
                    // Cut after counting, so that a program that notices the lost connection
                    // already finds the new count.
                    close_both(r);
                    continue;
                }
                if (n <= 0 || !send_all(r.client, buffer.data(), std::size_t(n)))
                    close_both(r);
            }
        }
        // Erased only here, since removing a pair inside the loop would shift later pairs away
        // from their poll entries.
        std::erase_if(connections, [](const relayed& r) { return r.client < 0; });
    }
    for (relayed& r : connections)
        close_both(r);
}

} // namespace quilm::test
