// SPDX-License-Identifier: GPL-3.0-or-later
// quilm-sim: a simulated USB-CAN adapter with its weighing terminals on a pseudo-terminal.
#include "model/headless.h"
#include "window/sim_window.h"

#include <csignal>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace {

// The link is removed also when the simulator is stopped by a signal, so that a PC opening it
// afterwards finds no port rather than a stale one.
char link_to_remove[4096];

extern "C" void stop_on_signal(int) {
    if (link_to_remove[0]) {
        ::unlink(link_to_remove);
    }
    ::_exit(0);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    quilm::sim::sim_options options;
    try {
        if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
            std::cout << quilm::sim::usage_text();
            return 0;
        }
        options = quilm::sim::parse_options(args);
    } catch (const quilm::sim::usage_error& e) {
        std::cerr << "quilm-sim: " << e.what() << "\n\n" << quilm::sim::usage_text();
        return 2;
    }
    try {
        quilm::sim::simulation sim(options);
        std::strncpy(link_to_remove, options.link_path.c_str(), sizeof link_to_remove - 1);
        std::signal(SIGTERM, stop_on_signal);
        std::signal(SIGINT, stop_on_signal);
        std::signal(SIGHUP, stop_on_signal);
        std::cout << sim.runner().device() << std::endl;
        if (options.headless) {
            return quilm::sim::run_headless(sim, std::cin, std::cout, std::cerr);
        }
        return quilm::sim::run_window(sim, argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "quilm-sim: " << e.what() << "\n";
        return 1;
    }
}
