// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sim_line.h"

#include <algorithm>

namespace quilm::sim {

namespace {

// Simulates an adapter between a PC and its terminals on a clock passed in by the caller.
// receive() parses the PC's bytes and stamps each frame with the time its last byte arrives;
// advance() handles the frames that are due, releases delayed status replies and produces
// readings; take_output() then hands out queued frames as the wire gets free. next_due() tells the
// caller when to come back. Events keep their scheduled times instead of the time of the call, so
// late calls do not shift the simulated timing.
sim_clock::duration reading_period(double rate) {
    const double per_second = rate > 0 ? rate : 1;
    return std::chrono::duration_cast<sim_clock::duration>(
        std::chrono::duration<double>(1.0 / per_second));
}

// A terminal far behind its schedule (the simulator was held up) resumes from now instead of
// sending the missed readings in one burst.
constexpr auto catch_up_limit = std::chrono::seconds(1);

// The span points into the frame, so it must not outlive it.
std::span<const std::uint8_t> payload_of(const adapter_frame& frame) {
    return {frame.bytes.data() + adapter_frame::header_size,
            frame.size - adapter_frame::header_size};
}

} // namespace

sim_line::sim_line(const std::vector<terminal_config>& terminals, adapter_options options,
                   event_log& log, std::uint64_t seed, sim_clock::time_point start)
    : options_(options)
    , log_(log)
    , wire_from_pc_free_(start)
    , wire_to_pc_free_(start) {
    terminals_.reserve(terminals.size());
    for (std::size_t i = 0; i < terminals.size(); ++i) {
        terminals_.emplace_back(terminals[i], seed * 1000003 + i);
        // Spread the terminals' first readings over one period so they do not all talk at once;
        // terminals in step all read first one period after the start.
        const auto period = reading_period(terminals[i].rate);
        const long slot = terminals[i].in_step ? static_cast<long>(terminals.size() + 1)
                                               : static_cast<long>(i + 1);
        reading_clocks_.push_back(
            {start + period * slot / static_cast<long>(terminals.size() + 1), period});
    }
}

// The pointer refers into terminals_, which grows in the constructor alone, so it stays valid as
// long as the line does. An unknown node gives null.
virtual_terminal* sim_line::terminal(int node) {
    const auto it = std::find_if(terminals_.begin(), terminals_.end(),
                                 [node](const virtual_terminal& t) { return t.node() == node; });
    return it == terminals_.end() ? nullptr : &*it;
}

void sim_line::receive(std::span<const std::uint8_t> bytes, sim_clock::time_point now) {
    // The PC's bytes queue for the wire behind those it wrote before; a byte is across one byte
    // time after the one ahead of it.
    auto across = std::max(wire_from_pc_free_, now);
    for (const std::uint8_t b : bytes) {
        // Ten bits at 256000 baud take about 39 µs, so a 20-byte write on an idle wire is across
        // after some 781 µs. Unpaced bytes arrive at once.
        across += options_.pace ? options_.byte_time() : sim_clock::duration{};
        // Parsing runs ahead of the simulated time: a frame is complete here but stays in
        // arriving_ until its stamp is due. As across never goes back, the queue is in order of
        // arrival.
        if (parser_.receive_step(b)) {
            arriving_frame frame{across, parser_.type(), parser_.length(), {}};
            const std::span<const std::uint8_t> payload = parser_.payload();
            std::copy(payload.begin(), payload.end(), frame.payload.begin());
            arriving_.push_back(frame);
        }
    }
    wire_from_pc_free_ = across;
    bytes_from_pc_ += bytes.size();
}

void sim_line::handle_frame(const arriving_frame& frame) {
    // The arrival time, which may lie before the time advance() was called with, is used for the
    // log, the status and the terminal's reply.
    const sim_clock::time_point now = frame.arrives;
    log_.frame(now, event_log::direction::from_pc, frame.type,
               std::span<const std::uint8_t>(frame.payload.data(), frame.length));
    if (frame.type != frame_type_can) {
        return;
    }
    ++frames_received_;
    if (options_.silent) {
        return;
    }
    std::uint8_t status = status_accepted;
    // Frames that are not type 1, or that arrive while silent, do not use up the refusals: both
    // cases have returned above.
    if (options_.refuse > 0) {
        --options_.refuse;
        status = status_refused;
    }
    // The reply to a poll comes from the bus after the adapter has answered for the poll.
    if (options_.delay.count() > 0) {
        statuses_.push_back({now + options_.delay, status});
    } else {
        queue_status(status, now);
    }
    if (status == status_accepted) {
        can_message m =
            decode_can_payload(std::span<const std::uint8_t>(frame.payload.data(), frame.length));
        // Only the first dlc data bytes travel on the bus.
        std::fill(m.data.begin() + std::min<std::size_t>(m.dlc, m.data.size()), m.data.end(), 0);
        deliver(m, now);
    }
}

void sim_line::restart_terminal(virtual_terminal& terminal, sim_clock::time_point now) {
    terminal.restart();
    log_.display(now, terminal.state());
    log_.signal(now, terminal.state());
}

void sim_line::deliver(const can_message& m, sim_clock::time_point now) {
    virtual_terminal* target = terminal(m.std_id);
    // A message to a node nobody has vanishes here, although its sender has already been given an
    // accepted status.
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
    // Readings, key presses and poll replies all pass here, so silent mode holds them back while
    // the terminals themselves keep running.
    if (!options_.silent) {
        queue_output(encode_can_frame(m), now);
    }
}

void sim_line::queue_output(const adapter_frame& frame, sim_clock::time_point ready) {
    // A full queue turns away the newest frame and keeps the older ones. Status replies have a
    // queue of their own that this limit does not touch.
    if (output_.size() >= output_capacity) {
        ++frames_dropped_;
        log_.note(ready, "dropped", "output full");
        return;
    }
    output_.push_back({frame, ready});
}

void sim_line::queue_status(std::uint8_t status, sim_clock::time_point ready) {
    status_output_.push_back({encode_status_frame(status), ready});
}

void sim_line::advance(sim_clock::time_point now) {
    // Frames come before delayed statuses, because handling a frame may add a status that is
    // itself due by now.
    while (!arriving_.empty() && arriving_.front().arrives <= now) {
        // Copied before the pop, as a reference to the front element would dangle while
        // handle_frame() uses it.
        const arriving_frame frame = arriving_.front();
        arriving_.pop_front();
        handle_frame(frame);
    }
    while (!statuses_.empty() && statuses_.front().due <= now) {
        queue_status(statuses_.front().status, statuses_.front().due);
        statuses_.pop_front();
    }
    for (std::size_t i = 0; i < terminals_.size(); ++i) {
        reading_clock& clock = reading_clocks_[i];
        // A clock 0.5 s behind at 10 readings a second catches up with six readings, each stamped
        // with its own time; one 1.5 s behind is moved to now and gives a single reading.
        if (now - clock.next > catch_up_limit) {
            clock.next = now;
        }
        while (clock.next <= now) {
            const can_message reading = terminals_[i].next_reading();
            send_from_terminal(reading, clock.next);
            clock.next += clock.period;
        }
    }
}

std::optional<sim_line::wire_turn> sim_line::next_on_wire(sim_clock::time_point wire_free) const {
    if (output_.empty() && status_output_.empty()) {
        return std::nullopt;
    }
    const auto starts = [&](const std::deque<waiting_frame>& queue) {
        // An empty queue counts as starting at the end of time, so the other queue wins.
        return queue.empty() ? sim_clock::time_point::max()
                             : std::max(wire_free, queue.front().ready);
    };
    // A status reply ready by the time the wire is free goes first; bus traffic that was on the
    // wire before the reply was ready goes on undisturbed.
    const bool status = starts(status_output_) <= starts(output_);
    const waiting_frame& next = status ? status_output_.front() : output_.front();
    const auto duration = options_.pace ? options_.byte_time() * static_cast<long>(next.frame.size)
                                        : sim_clock::duration{};
    return wire_turn{status, starts(status ? status_output_ : output_) + duration};
}

std::optional<adapter_frame> sim_line::take_output(sim_clock::time_point now) {
    // Idle wire time cannot be saved up beyond the allowance: a frame may be counted as started at
    // most 50 ms ago, which is 1280 bytes' worth at 256000 baud.
    const auto turn = next_on_wire(std::max(wire_to_pc_free_, now - wire_catch_up));
    // A frame still crossing stays queued. Each call hands out at most one frame, so a caller
    // repeats it until nothing comes back.
    if (!turn || (options_.pace && turn->across > now)) {
        return std::nullopt;
    }
    auto& queue = turn->status ? status_output_ : output_;
    const adapter_frame frame = queue.front().frame;
    queue.pop_front();
    const auto across = options_.pace ? turn->across : now;
    wire_to_pc_free_ = across;
    bytes_to_pc_ += frame.size;
    log_.frame(across, event_log::direction::to_pc, frame.bytes[5], payload_of(frame));
    return frame;
}

void sim_line::discard_output(sim_clock::time_point now) {
    if (!output_.empty()) {
        // Status replies are cleared without being counted as dropped. Frames in arriving_ stay
        // and are still handled by advance().
        frames_dropped_ += output_.size();
        log_.note(now, "dropped", std::to_string(output_.size()) + " frames, no PC");
        output_.clear();
    }
    status_output_.clear();
    statuses_.clear();
}

sim_clock::time_point sim_line::next_due() const {
    sim_clock::time_point due = sim_clock::time_point::max();
    if (!arriving_.empty()) {
        due = arriving_.front().arrives;
    }
    if (!statuses_.empty()) {
        due = std::min(due, statuses_.front().due);
    }
    for (const auto& clock : reading_clocks_) {
        due = std::min(due, clock.next);
    }
    // Without the catch-up allowance the time may come out earlier than take_output() sees it,
    // but only for a frame that is overdue by then anyway.
    if (const auto turn = next_on_wire(wire_to_pc_free_)) {
        // An unpaced frame can go at once, which the earliest possible time expresses; with
        // nothing to do at all the result is the latest possible one.
        due = std::min(due, options_.pace ? turn->across : sim_clock::time_point::min());
    }
    return due;
}

} // namespace quilm::sim
