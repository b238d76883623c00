// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/sim_line.h"
#include "model/terminal_protocol.h"

#include <optional>
#include <sstream>
#include <vector>

namespace quilm::sim::testing {

using namespace std::chrono_literals;

// A simulated line driven by a clock of the test's own. By default its one terminal reads so
// rarely that only the frames a case causes come out.
struct line_fixture {
    explicit line_fixture(adapter_options options = {},
                          std::vector<terminal_config> terminals = {{.node = 5, .rate = 0.001}})
        : log(&log_text, start)
        , line(terminals, options, log, 1, start) {}

    // Everything the line hands out until `until`, taking as fast as it allows.
    std::vector<adapter_frame> drain(sim_clock::time_point until,
                                     sim_clock::duration step = 100us) {
        std::vector<adapter_frame> frames;
        for (auto t = now; t <= until; t += step) {
            line.advance(t);
            while (auto frame = line.take_output(t)) {
                frames.push_back(*frame);
            }
        }
        now = until;
        return frames;
    }

    // The next frame the line hands out within a second, looking every `step`; the clock then
    // stands at the moment it came.
    std::optional<adapter_frame> next_frame(sim_clock::duration step = 1us) {
        for (const auto give_up = now + 1s; now <= give_up; now += step) {
            line.advance(now);
            if (auto frame = line.take_output(now)) {
                return frame;
            }
        }
        return std::nullopt;
    }

    void send(const can_message& m) {
        const auto frame = encode_can_frame(m);
        line.receive(frame.view(), now);
    }

    sim_clock::time_point start = sim_clock::now();
    sim_clock::time_point now = start;
    std::ostringstream log_text;
    event_log log;
    sim_line line;
};

inline can_message beep_for(int node) {
    can_message m = empty_message;
    m.std_id = static_cast<std::uint16_t>(node);
    m.ext_id = command_beep;
    m.dlc = 8;
    m.extended = 1;
    m.data[4] = 1;
    return m;
}

} // namespace quilm::sim::testing
