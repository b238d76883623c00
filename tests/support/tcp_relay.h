// SPDX-License-Identifier: GPL-3.0-or-later
// A TCP relay between the program and a PostgreSQL server's Unix socket, on a thread of its own
// so that it goes on forwarding while the program waits for an answer. The test controls the
// path: it can stop forwarding (a stalled network: nothing is lost, nothing arrives) and lose
// the answer to the next COMMIT (the server commits, the program never hears of it).
#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <thread>

namespace quilm::test {

class tcp_relay {
public:
    // Listens on 127.0.0.1 on a free port and relays each connection to `unix_socket`.
    // std::runtime_error when it cannot listen.
    explicit tcp_relay(QString unix_socket);
    ~tcp_relay();
    tcp_relay(const tcp_relay&) = delete;
    tcp_relay& operator=(const tcp_relay&) = delete;

    std::uint16_t port() const { return port_; }

    // While stalled, nothing is read from either side.
    void stall(bool stalled) { stalled_ = stalled; }
    // The next COMMIT a client sends reaches the server; the server's answer is dropped and the
    // connection cut on both sides.
    void lose_next_commit_answer() { lose_commit_answer_ = true; }
    // How many COMMIT answers were lost so far.
    int commit_answers_lost() const { return answers_lost_; }

private:
    void run();

    QString unix_socket_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    std::atomic<bool> stalled_{false};
    std::atomic<bool> lose_commit_answer_{false};
    std::atomic<int> answers_lost_{0};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

} // namespace quilm::test
