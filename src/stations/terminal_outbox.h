// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/can_message.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>

namespace quilm {

class message_ring;
struct message_rings;

// Which transmit ring a command for a terminal goes to.
enum class priority {
    // The answer to a package or a key press, which the terminal's operator waits for: the link
    // sends it before anything routine, and its beep before any answer's display text.
    urgent,
    // The periodic refresh, the polls, the signal going off, printing.
    routine,
};

// Every command for a terminal passes here on its way to a transmit ring, and here is kept what
// each terminal's display halves were last sent and when, so that the refresh can leave out what
// a terminal shows already. A half counts as shown from the moment it is queued until the link
// reports it given up, the link is reopened or lost, or the ring refuses it.
//
// A terminal's display halves and its signal output are registers: the last command to one is
// what the terminal keeps. An urgent command overtakes the routine ring, so when a routine
// command to the same register still waits there, the urgent one is queued once more behind it;
// the older text or signal state would otherwise arrive last and stay.
//
// Used on the user-interface thread only.
class terminal_outbox {
public:
    using clock = std::chrono::steady_clock;
    using clock_source = std::function<clock::time_point()>;
    using half_data = std::array<std::uint8_t, 8>;

    // The rings outlive the outbox. `now` is the clock of the sending times (tests move it on).
    explicit terminal_outbox(message_rings& rings, clock_source now = &clock::now);

    message_rings& rings() { return rings_; }
    clock::time_point now() const { return now_(); }

    // Queues `m` on the ring of `p`. False when that ring was full: the command is lost (the ring
    // counts it), and a display half so lost counts as not shown.
    bool queue(const can_message& m, priority p);

    // The display half `command` of `terminal` was last queued with `data`, at most `within`
    // ago, and has not been given up since.
    bool shows(std::int32_t terminal, std::uint32_t command, const half_data& data,
               clock::duration within) const;

    // Takes the link's reports of given-up commands: the halves they carried count as not shown;
    // all of them, when more were given up than the report ring could hold.
    void take_given_up();

    // The link was reopened or went away: no half counts as shown any more.
    void forget_shown();

private:
    struct register_state {
        bool shown = false; // a display half queued with `data` at `sent`, not given up since
        half_data data{};
        clock::time_point sent{};
        // accepted() of the routine ring after the last routine command to this register; that
        // command waits there as long as the ring's taken() is below it.
        std::uint64_t routine_ticket = 0;
    };

    static bool is_register(const can_message& m);
    static bool is_beep(const can_message& m);
    message_ring& ring_for(const can_message& m, priority p);
    static std::uint64_t key(std::uint16_t std_id, std::uint32_t ext_id);
    bool queue_behind_waiting_routine(const can_message& m, register_state& state);

    message_rings& rings_;
    clock_source now_;
    std::map<std::uint64_t, register_state> registers_;
    std::uint64_t given_up_overflows_seen_ = 0;
};

} // namespace quilm
