// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/virtual_terminal.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <span>
#include <string_view>

namespace quilm::sim {

using sim_clock = std::chrono::steady_clock;

// The machine-readable record of a run: one JSON object per line, each with "t", the seconds
// since the log began. Frames carry "dir": "in" for what the PC sent, "out" for what the
// adapter sent the PC; type-1 frames are decoded into the message's fields, type-127 frames
// carry their status. Terminals add their display, beep and signal changes. Without a stream
// nothing is written.
class event_log {
public:
    event_log(std::ostream* out, sim_clock::time_point origin);

    enum class direction { from_pc, to_pc };
    void frame(sim_clock::time_point t, direction dir, std::uint8_t type,
               std::span<const std::uint8_t> payload);
    void display(sim_clock::time_point t, const terminal_state& terminal);
    void beep(sim_clock::time_point t, const terminal_state& terminal);
    void signal(sim_clock::time_point t, const terminal_state& terminal);
    // Something the simulator did on its own: "dropped", "hangup", "reopen".
    void note(sim_clock::time_point t, std::string_view event, std::string_view detail);

private:
    void begin(sim_clock::time_point t);

    std::ostream* out_;
    sim_clock::time_point origin_;
    std::mutex mutex_;
};

// A JSON string literal of `text`; bytes outside printable ASCII are escaped as \u00XX (the
// terminal's Windows-1250 bytes keep their value).
std::string json_string(std::string_view text);

} // namespace quilm::sim
