// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sim_line.h"

#include <algorithm>

namespace quilm::sim {

namespace {

// Simulates the adapter and the terminals behind it. Bytes from the PC go through receive into a
// parser; a complete CAN frame is answered with a status and, if accepted, handed to the terminal
// whose node is its id. Replies and timed readings wait in one queue, statuses in another. The
// caller drives it all by passing in the time: advance moves due statuses and readings into the
// queues, take_output hands out one frame at a time, and next_due tells when there is something to
// do again.
sim_clock::duration reading_period(double rate) {
    // A rate of zero or less would give an infinite or negative period, and the loop in advance
    // needs a positive one. It counts as one reading a second; a rate of 4 gives 250 ms.
    const double per_second = rate > 0 ? rate : 1;
    return std::chrono::duration_cast<sim_clock::duration>(
        std::chrono::duration<double>(1.0 / per_second));
}

// A terminal far behind its schedule (the simulator was held up) resumes from now instead of
// sending the missed readings in one burst.
constexpr auto catch_up_limit = std::chrono::seconds(1);

} // namespace

sim_line::sim_line(const std::vector<terminal_config>& terminals, adapter_options options,
                   event_log& log, std::uint64_t seed, sim_clock::time_point start)
    : options_(options)
    , log_(log)
    , wire_free_(start) {
    terminals_.reserve(terminals.size());
    for (std::size_t i = 0; i < terminals.size(); ++i) {
        // Each terminal gets its own seed, derived from the line's: seed 2 gives 2000006, 2000007
        // and so on, the same in each run.
        terminals_.emplace_back(terminals[i], seed * 1000003 + i);
        // Spread the terminals' first readings over one period so they do not all talk at once.
        const auto period = reading_period(terminals[i].rate);
        // Three terminals at one reading a second start 250, 500 and 750 ms after start. The
        // entry's index must match the terminal's, as advance pairs them by it.
        reading_clocks_.push_back(
            {start + period * static_cast<long>(i + 1) / static_cast<long>(terminals.size() + 1),
             period});
    }
}

virtual_terminal* sim_line::terminal(int node) {
    const auto it = std::find_if(terminals_.begin(), terminals_.end(),
                                 [node](const virtual_terminal& t) { return t.node() == node; });
    return it == terminals_.end() ? nullptr : &*it;
}

void sim_line::receive(std::span<const std::uint8_t> bytes, sim_clock::time_point now) {
    for (const std::uint8_t b : bytes) {
        // The frame is handled before the next byte is fed in, because handle_frame reads type and
        // payload from the parser itself.
        if (parser_.receive_step(b)) {
            handle_frame(now);
        }
    }
}

void sim_line::handle_frame(sim_clock::time_point now) {
    log_.frame(now, event_log::direction::from_pc, parser_.type(), parser_.payload());
    if (parser_.type() != frame_type_can) {
        return;
    }
    ++frames_received_;
    // A silent adapter still logs and counts the frame, but sends no status, passes nothing to a
    // terminal and uses up no refusal.
    if (options_.silent) {
        return;
    }
    std::uint8_t status = status_accepted;
    if (options_.refuse > 0) {
        --options_.refuse;
        status = status_refused;
    }
    // The reply to a poll comes from the bus after the adapter has answered for the poll.
    if (options_.delay.count() > 0) {
        statuses_.push_back({now + options_.delay, status});
    } else {
        queue_status(status);
    }
    if (status == status_accepted) {
        // With a dlc of 3, bytes 0 to 2 stay and the rest become zero. The min keeps a dlc larger
        // than the array from running past its end.
        can_message m = decode_can_payload(parser_.payload());
        // Only the first dlc data bytes travel on the bus.
        std::fill(m.data.begin() + std::min<std::size_t>(m.dlc, m.data.size()), m.data.end(), 0);
        deliver(m, now);
    }
}

void sim_line::deliver(const can_message& m, sim_clock::time_point now) {
    virtual_terminal* target = terminal(m.std_id);
    if (!target) {
        return;
    }
    const auto handled = target->handle(m);
    switch (handled.change) {
    case terminal_change::display:
        log_.display(now, target->state());
        break;
    case terminal_change::beep:
        log_.beep(now, target->state());
        break;
    case terminal_change::signal:
        log_.signal(now, target->state());
        break;
    default:
        break;
    }
    if (handled.reply) {
        send_from_terminal(*handled.reply, now);
    }
}

void sim_line::send_from_terminal(const can_message& m, sim_clock::time_point now) {
    if (!options_.silent) {
        queue_output(encode_can_frame(m), now);
    }
}

void sim_line::queue_output(const adapter_frame& frame, sim_clock::time_point now) {
    // When the queue is full the new frame is lost and the waiting ones stay. Statuses have their
    // own queue and are not held to this limit.
    if (output_.size() >= output_capacity) {
        ++frames_dropped_;
        log_.note(now, "dropped", "output full");
        return;
    }
    output_.push_back(frame);
}

void sim_line::queue_status(std::uint8_t status) {
    status_output_.push_back(encode_status_frame(status));
}

void sim_line::advance(sim_clock::time_point now) {
    while (!statuses_.empty() && statuses_.front().due <= now) {
        queue_status(statuses_.front().status);
        statuses_.pop_front();
    }
    for (std::size_t i = 0; i < terminals_.size(); ++i) {
        reading_clock& clock = reading_clocks_[i];
        // At four readings a second, a clock 800 ms behind sends four readings at once and keeps
        // its schedule; one 5 s behind sends a single reading and counts on from now.
        if (now - clock.next > catch_up_limit) {
            clock.next = now;
        }
        while (clock.next <= now) {
            const can_message reading = terminals_[i].next_reading();
            send_from_terminal(reading, now);
            clock.next += clock.period;
        }
    }
}

std::optional<adapter_frame> sim_line::take_output(sim_clock::time_point now) {
    if ((output_.empty() && status_output_.empty()) || (options_.pace && now < wire_free_)) {
        return std::nullopt;
    }
    // A waiting status goes out ahead of any terminal frames.
    auto& queue = status_output_.empty() ? output_ : status_output_;
    adapter_frame frame = queue.front();
    queue.pop_front();
    // Each frame keeps the wire busy for its length in bytes. A caller that comes late may make up
    // at most wire_catch_up, so a long idle time does not turn into a burst.
    wire_free_ =
        std::max(wire_free_, now - wire_catch_up) + wire_byte_time * static_cast<long>(frame.size);
    log_.frame(now, event_log::direction::to_pc, frame.bytes[5],
               std::span<const std::uint8_t>(frame.bytes.data() + adapter_frame::header_size,
                                             frame.size - adapter_frame::header_size));
    return frame;
}

void sim_line::discard_output(sim_clock::time_point now) {
    if (!output_.empty()) {
        frames_dropped_ += output_.size();
        log_.note(now, "dropped", std::to_string(output_.size()) + " frames, no PC");
        output_.clear();
    }
    status_output_.clear();
    statuses_.clear();
}

// Gives time_point::max() when nothing is waiting and there are no terminals. Without pacing, a
// queued frame is due at once, hence min().
sim_clock::time_point sim_line::next_due() const {
    sim_clock::time_point due = sim_clock::time_point::max();
    if (!statuses_.empty()) {
        due = statuses_.front().due;
    }
    for (const auto& clock : reading_clocks_) {
        due = std::min(due, clock.next);
    }
    if (!output_.empty() || !status_output_.empty()) {
        due = std::min(due, options_.pace ? wire_free_ : sim_clock::time_point::min());
    }
    return due;
}

} // namespace quilm::sim
