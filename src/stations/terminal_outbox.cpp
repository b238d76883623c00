// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/terminal_outbox.h"

#include "link/message_queue.h"
#include "stations/terminal_commands.h"

#include <utility>

namespace quilm {

// Routes terminal commands to the transmit rings and remembers the last state sent to each
// register, keyed by terminal and command code. Queuing updates that memory, the link's give-up
// reports clear its shown flags, and the refresh reads it to skip texts already displayed.
terminal_outbox::terminal_outbox(message_rings& rings, clock_source now)
    : rings_(rings)
    , now_(std::move(now)) {}

bool terminal_outbox::is_register(const can_message& m) {
    if (m.remote) {
        return false;
    }
    switch (m.ext_id) {
    case command_line1_left:
    case command_line1_right:
    case command_line2_left:
    case command_line2_right:
    case command_signal:
        return true;
    default:
        return false;
    }
}

std::uint64_t terminal_outbox::key(std::uint16_t std_id, std::uint32_t ext_id) {
    // The terminal id fills the upper 32 bits and the command code the lower, so id 5 with code
    // 0x10 gives 0x500000010 and no two pairs collide.
    return (std::uint64_t{std_id} << 32) | ext_id;
}

bool terminal_outbox::queue_behind_waiting_routine(const can_message& m, register_state& state) {
    message_ring& routine = rings_.tx_queue;
    // With ticket 12, the command still waits while taken() is 11 and has left the ring at 12.
    if (state.routine_ticket <= routine.taken()) {
        return true; // nothing of the routine ring is left to overtake
    }
    if (!routine.push(m)) {
        return false;
    }
    // The copy is now the register's last routine command, so a further urgent one must queue
    // behind it too.
    state.routine_ticket = routine.accepted();
    return true;
}

message_ring& terminal_outbox::ring_for(const can_message& m, priority p) {
    if (p == priority::routine) {
        return rings_.tx_queue;
    }
    return is_beep(m) ? rings_.tx_beep_queue : rings_.tx_urgent_queue;
}

bool terminal_outbox::is_beep(const can_message& m) {
    return !m.remote && m.ext_id == command_beep;
}

bool terminal_outbox::queue(const can_message& m, priority p) {
    message_ring& ring = ring_for(m, p);
    const bool queued = ring.push(m);
    if (!is_register(m)) {
        return queued;
    }
    // A first use creates the entry with ticket 0, which reads as nothing waiting.
    register_state& state = registers_[key(m.std_id, m.ext_id)];
    bool arrives_last = queued;
    if (queued && p == priority::routine) {
        state.routine_ticket = rings_.tx_queue.accepted();
    } else if (queued) {
        arrives_last = queue_behind_waiting_routine(m, state);
    }
    // If the routine ring refuses the copy, the older command arrives last: the half counts as not
    // shown, yet the result stays true because the urgent message was queued.
    state.shown = arrives_last;
    if (arrives_last) {
        state.data = m.data;
        state.sent = now();
    }
    return queued;
}

bool terminal_outbox::shows(std::int32_t terminal, std::uint32_t command, const half_data& data,
                            clock::duration within) const {
    const auto found = registers_.find(key(static_cast<std::uint16_t>(terminal & 0x7FF), command));
    if (found == registers_.end()) {
        return false;
    }
    const register_state& state = found->second;
    return state.shown && state.data == data && now() - state.sent <= within;
}

void terminal_outbox::take_given_up() {
    message_ring& given_up = rings_.tx_given_up;
    for (can_message m; given_up.pop(m);) {
        if (!is_register(m)) {
            continue;
        }
        if (const auto found = registers_.find(key(m.std_id, m.ext_id));
            found != registers_.end()) {
            // The data is not compared, so a report about an older text also clears the flag; that
            // costs only a resend.
            found->second.shown = false;
        }
    }
    if (given_up.refused() != given_up_overflows_seen_) {
        given_up_overflows_seen_ = given_up.refused();
        forget_shown();
    }
}

void terminal_outbox::forget_shown() {
    for (auto& [register_key, state] : registers_) {
        // Tickets stay, since routine commands may still be waiting in the ring.
        state.shown = false;
    }
}

} // namespace quilm
