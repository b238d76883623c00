// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/sim_line.h"
#include "model/virtual_terminal.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quilm::sim {

// A command line or command that cannot be used; what() says why, for the user.
class usage_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A window the simulator's window keeps clear of: the console, centred on the screen.
struct window_size {
    int width = 0;
    int height = 0;
};

struct sim_options {
    std::vector<terminal_config> terminals;
    adapter_options adapter;
    std::string link_path;
    std::string log_path;
    std::string script_path;
    window_size beside;
    bool headless = false;
    std::uint64_t seed = 1;
};

// Reads the command line (argv without the program name). Terminals are given as
// "--terminal NODE[,key=value...]"; "--defaults key=value,..." sets what every terminal starts
// from. Keys: mean, sd, tare, zero, noise, hold, gap, rate, keys (three numbers joined by "/"),
// out, error, auto, step. Without --terminal there is one terminal, node 1.
sim_options parse_options(const std::vector<std::string>& args);

// Applies "key=value,..." to a terminal's configuration.
void apply_terminal_settings(terminal_config& config, std::string_view settings);

// The command line's help text.
std::string usage_text();

} // namespace quilm::sim
