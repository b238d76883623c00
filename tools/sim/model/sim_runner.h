// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/pty_endpoint.h"
#include "model/sim_line.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quilm::sim {

// Runs a line on its pseudo-terminal in a thread of its own: reads the PC's bytes, lets the
// line produce readings and replies on time and writes them out. Other threads (the window,
// the command interpreter) reach the line only through with_line(), under the runner's lock.
class sim_runner {
public:
    sim_runner(sim_line& line, pty_endpoint& pty, event_log& log);
    ~sim_runner();
    sim_runner(const sim_runner&) = delete;
    sim_runner& operator=(const sim_runner&) = delete;

    // Calls f(line, now) under the lock and returns its result.
    template <class F>
    auto with_line(F&& f) {
        std::lock_guard lock(mutex_);
        return f(line_, sim_clock::now());
    }

    // The pseudo-terminal closes (the PC's port hangs up) / opens anew; reopen() returns the
    // new device path.
    void hang_up();
    std::string reopen();
    std::string device();

private:
    void run(std::stop_token stop);
    void write_ready(sim_clock::time_point now);

    sim_line& line_;
    pty_endpoint& pty_;
    event_log& log_;
    std::mutex mutex_;
    std::vector<std::uint8_t> unwritten_; // the rest of a frame the pseudo-terminal did not take
    std::jthread thread_;                 // last: starts once the members above exist
};

} // namespace quilm::sim
