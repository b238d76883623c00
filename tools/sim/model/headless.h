// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/sim_options.h"

#include "model/sim_runner.h"

#include <fstream>
#include <iosfwd>
#include <memory>

namespace quilm::sim {

// Everything a run needs besides its front end: the log, the pseudo-terminal, the line and the
// thread that runs it, built from the options in the order they depend on each other.
class simulation {
public:
    explicit simulation(const sim_options& options);
    ~simulation();

    sim_runner& runner() { return *runner_; }
    const sim_options& options() const { return options_; }

private:
    sim_options options_;
    std::unique_ptr<std::ofstream> log_file_;
    std::unique_ptr<event_log> log_;
    std::unique_ptr<pty_endpoint> pty_;
    std::unique_ptr<sim_line> line_;
    std::unique_ptr<sim_runner> runner_;
};

// The headless front end: commands from the script file, or from `in` without one, answers on
// `out`, errors on `err`. The exit status: 0, or 1 when a command was malformed or an expect
// failed.
int run_headless(simulation& sim, std::istream& in, std::ostream& out, std::ostream& err);

} // namespace quilm::sim
