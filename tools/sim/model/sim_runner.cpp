// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sim_runner.h"

#include <array>
#include <poll.h>
#include <sys/prctl.h>

namespace quilm::sim {

namespace {

// The longest the thread sleeps: commands from other threads take effect within this time.
constexpr auto longest_wait = std::chrono::milliseconds(5);

} // namespace

sim_runner::sim_runner(sim_line& line, pty_endpoint& pty, event_log& log)
    : line_(line)
    , pty_(pty)
    , log_(log)
    , thread_([this](std::stop_token stop) { run(stop); }) {}

sim_runner::~sim_runner() {
    thread_.request_stop();
    thread_.join();
}

void sim_runner::hang_up() {
    std::lock_guard lock(mutex_);
    pty_.hang_up();
    unwritten_.clear();
    log_.note(sim_clock::now(), "hangup", pty_.device());
}

std::string sim_runner::reopen() {
    std::lock_guard lock(mutex_);
    pty_.reopen();
    unwritten_.clear();
    log_.note(sim_clock::now(), "reopen", pty_.device());
    return pty_.device();
}

std::string sim_runner::device() {
    std::lock_guard lock(mutex_);
    return pty_.device();
}

void sim_runner::write_ready(sim_clock::time_point now) {
    if (!pty_.is_open()) {
        line_.discard_output(now);
        return;
    }
    while (true) {
        if (unwritten_.empty()) {
            const auto frame = line_.take_output(now);
            if (!frame) {
                return;
            }
            const auto bytes = frame->view();
            unwritten_.assign(bytes.begin(), bytes.end());
        }
        const std::size_t n = pty_.write_some(unwritten_);
        unwritten_.erase(unwritten_.begin(), unwritten_.begin() + static_cast<long>(n));
        if (!unwritten_.empty()) {
            return; // the PC is not reading; try again after the next wait
        }
    }
}

void sim_runner::run(std::stop_token stop) {
    // The kernel may let a timed wait run 50 µs long by default: two such waits a command (its
    // bytes across, then its reply's) made a command cost 10 % more than the wire's 1.09 ms.
    ::prctl(PR_SET_TIMERSLACK, 1000UL); // nanoseconds
    std::array<std::uint8_t, 4096> buffer;
    while (!stop.stop_requested()) {
        sim_clock::time_point due;
        int fd = -1;
        bool blocked = false;
        {
            std::lock_guard lock(mutex_);
            const auto now = sim_clock::now();
            line_.advance(now);
            write_ready(now);
            due = line_.next_due();
            fd = pty_.master();
            blocked = !unwritten_.empty();
        }
        const auto now = sim_clock::now();
        auto wait =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::min<sim_clock::duration>(
                longest_wait, due > now ? due - now : sim_clock::duration{}));
        if (blocked) {
            wait = std::min<std::chrono::nanoseconds>(wait, std::chrono::milliseconds(1));
        }
        const timespec timeout{0, static_cast<long>(wait.count())};
        pollfd p{fd, POLLIN, 0};
        const int ready = ::ppoll(&p, fd >= 0 ? 1 : 0, &timeout, nullptr);
        if (ready > 0 && (p.revents & POLLIN)) {
            std::lock_guard lock(mutex_);
            const auto n = pty_.read_some(buffer);
            if (n && *n > 0) {
                line_.receive(std::span<const std::uint8_t>(buffer.data(), *n), sim_clock::now());
            }
        }
    }
}

} // namespace quilm::sim
