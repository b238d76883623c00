// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/sim_runner.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quilm::sim {

// The headless mode's commands, one per line (blank lines and lines starting with # are
// skipped). Answers are JSON lines on `out`:
//   put NODE GRAMS [HOLD]      a package whose reading is GRAMS, for HOLD readings (0: until
//                              emptied; default: the terminal's hold)
//   empty NODE                 takes the package off
//   restart NODE               the terminal is switched off and on: blank display, signal off
//   key NODE KEY               a key press; samples, add and remove name the configured keys
//   confirm NODE               the confirmation of an acceptance weighing
//   auto NODE|all on|off       automatic packages
//   wait MS                    pauses the script
//   print NODE|all             {"node":..,"line1":..,"line2":..,"beep":..,...}
//   expect NODE LINE "TEXT" [MS]  waits up to MS (default 5000) for display line 1 or 2 to
//                              read TEXT; answers {"expect":..,"ok":true|false}
//   wire                       {"clock":..,"bytes_from_pc":..,"bytes_to_pc":..}: the bytes put
//                              on the wire each way so far, at "clock" seconds
//   refuse N, silent on|off, delay MS   how the adapter answers
//   hangup, reopen             the pseudo-terminal closes / opens anew
//   quit
class command_interpreter {
public:
    command_interpreter(sim_runner& runner, std::ostream& out);

    // Runs one line. False after quit. A malformed command raises usage_error.
    bool execute(std::string_view line);

    // Whether an expect command failed so far.
    bool failed() const { return failed_; }

private:
    void print(const std::string& which);
    void expect(const std::vector<std::string>& words);

    sim_runner& runner_;
    std::ostream& out_;
    bool failed_ = false;
};

// Splits a command line into words; double quotes keep blanks inside one word.
std::vector<std::string> split_command(std::string_view line);

// The JSON object of one terminal's state, as print writes it.
std::string state_json(const terminal_state& state);

} // namespace quilm::sim
