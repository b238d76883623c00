// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/can_message.h"
#include "link/frame_parser.h"
#include "model/event_log.h"
#include "model/virtual_terminal.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace quilm::sim {

// How the simulated adapter answers the PC's frames. Changeable while the line runs.
struct adapter_options {
    int refuse = 0;                     // the next this many frames are refused (status 2)
    bool silent = false;                // answers nothing and forwards nothing either way
    std::chrono::microseconds delay{0}; // every status reply waits this long
    bool pace = true;                   // both directions take the time the wire takes
    int baud = 256'000;                 // the serial line's rate; 8N1 puts 10 bits on it a byte

    // At 256000 baud a byte takes 39 µs: the line carries 25,600 bytes a second each way.
    sim_clock::duration byte_time() const {
        return std::chrono::duration_cast<sim_clock::duration>(std::chrono::seconds(10)) / baud;
    }
};

// Wire time the simulator may make up after it was held up (by the scheduler, say): the line
// keeps its average rate instead of losing what the wire could have carried meanwhile.
inline constexpr std::chrono::milliseconds wire_catch_up{50};

// The simulated adapter and the terminals behind it, driven by the time its owner passes in.
//
// The serial line is full duplex, and each direction carries one byte at a time at the baud
// rate. Bytes the PC writes go to receive(); a frame counts as received once its last byte has
// crossed the wire, and only then does advance() answer it with a status reply and, when
// accepted, hand it to the terminal it is addressed to. Terminals produce their readings at
// their rate in advance(). take_output() hands out the frames for the PC one at a time, each
// once its last byte has crossed the wire; a status reply goes before any bus traffic still
// waiting, as the PC waits for it before it sends anything else, but not before a frame already
// on the wire. The event log's times are this wire clock.
class sim_line {
public:
    // Terminals get seeds derived from `seed`, so a run can be repeated.
    sim_line(const std::vector<terminal_config>& terminals, adapter_options options, event_log& log,
             std::uint64_t seed, sim_clock::time_point start);

    void receive(std::span<const std::uint8_t> bytes, sim_clock::time_point now);
    void advance(sim_clock::time_point now);
    std::optional<adapter_frame> take_output(sim_clock::time_point now);
    // The earliest moment at which advance() or take_output() has something to do.
    sim_clock::time_point next_due() const;

    // Queues a message of a terminal (a key press, a confirmation) for the PC.
    void send_from_terminal(const can_message& m, sim_clock::time_point now);
    // Switches a terminal off and on again (virtual_terminal::restart), logging its blank
    // display and its signal.
    void restart_terminal(virtual_terminal& terminal, sim_clock::time_point now);
    // Forgets every frame not yet handed out (the PC went away).
    void discard_output(sim_clock::time_point now);

    virtual_terminal* terminal(int node);
    const std::vector<virtual_terminal>& terminals() const { return terminals_; }
    adapter_options& options() { return options_; }

    std::uint64_t frames_received() const { return frames_received_; }
    std::uint64_t frames_dropped() const { return frames_dropped_; }
    // Bytes the PC has put on the wire / the adapter has handed to the PC so far.
    std::uint64_t bytes_from_pc() const { return bytes_from_pc_; }
    std::uint64_t bytes_to_pc() const { return bytes_to_pc_; }

    // Frames waiting for the wire beyond this many (a fifth of a second of it) are dropped, as
    // an adapter's buffer would drop them; a PC that does not read gets no stale backlog later.
    static constexpr std::size_t output_capacity = 256;

private:
    // A frame from the PC, complete at `arrives`.
    struct arriving_frame {
        sim_clock::time_point arrives;
        std::uint8_t type;
        std::uint8_t length;
        can_payload payload;
    };
    // A frame for the PC that may go on the wire from `ready` on.
    struct waiting_frame {
        adapter_frame frame;
        sim_clock::time_point ready;
    };
    struct pending_status {
        sim_clock::time_point due;
        std::uint8_t status;
    };
    struct reading_clock {
        sim_clock::time_point next;
        sim_clock::duration period;
    };

    void handle_frame(const arriving_frame& frame);
    void deliver(const can_message& m, sim_clock::time_point now);
    void queue_output(const adapter_frame& frame, sim_clock::time_point ready);
    void queue_status(std::uint8_t status, sim_clock::time_point ready);
    // Which frame goes to the PC next, on a wire free from `wire_free` on: a status reply or
    // bus traffic, and when its last byte is across. Nothing when no frame waits.
    struct wire_turn {
        bool status;
        sim_clock::time_point across;
    };
    std::optional<wire_turn> next_on_wire(sim_clock::time_point wire_free) const;

    std::vector<virtual_terminal> terminals_;
    std::vector<reading_clock> reading_clocks_;
    adapter_options options_;
    event_log& log_;
    frame_parser parser_;
    std::deque<arriving_frame> arriving_;
    std::deque<pending_status> statuses_;
    std::deque<waiting_frame> output_;
    std::deque<waiting_frame> status_output_; // status replies go out before bus traffic
    sim_clock::time_point wire_from_pc_free_;
    sim_clock::time_point wire_to_pc_free_;
    std::uint64_t frames_received_ = 0;
    std::uint64_t frames_dropped_ = 0;
    std::uint64_t bytes_from_pc_ = 0;
    std::uint64_t bytes_to_pc_ = 0;
};

} // namespace quilm::sim
