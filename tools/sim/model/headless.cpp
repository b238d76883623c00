// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/headless.h"

#include "model/command_interpreter.h"

#include <fstream>
#include <istream>
#include <ostream>

namespace quilm::sim {

// Assembles a simulation and drives it from text commands. The constructor builds log,
// pseudo-terminal, line and runner in that order, because the line refers to the log and the
// runner to all three. run_headless() then feeds the runner line by line through a
// command_interpreter until quit or the end of input, and sums up failures in its exit status.
simulation::simulation(const sim_options& options)
    : options_(options) {
    const auto start = sim_clock::now();
    if (!options.log_path.empty()) {
        // Append mode keeps the records of earlier runs in the same file.
        log_file_ = std::make_unique<std::ofstream>(options.log_path, std::ios::app);
        if (!*log_file_) {
            throw usage_error("cannot write the log " + options.log_path);
        }
    }
    // Without a log path the pointer is null, which makes the log discard its records.
    log_ = std::make_unique<event_log>(log_file_.get(), start);
    pty_ = std::make_unique<pty_endpoint>(options.link_path);
    line_ =
        std::make_unique<sim_line>(options.terminals, options.adapter, *log_, options.seed, start);
    runner_ = std::make_unique<sim_runner>(*line_, *pty_, *log_);
}

// Members go in reverse order of declaration, so the runner is destroyed before the line,
// pseudo-terminal and log it refers to.
simulation::~simulation() = default;

int run_headless(simulation& sim, std::istream& in, std::ostream& out, std::ostream& err) {
    std::ifstream script;
    std::istream* source = &in;
    if (!sim.options().script_path.empty()) {
        script.open(sim.options().script_path);
        if (!script) {
            err << "quilm-sim: cannot read the script " << sim.options().script_path << "\n";
            return 1;
        }
        source = &script;
    }
    command_interpreter interpreter(sim.runner(), out);
    bool malformed = false;
    std::string line;
    while (std::getline(*source, line)) {
        try {
            if (!interpreter.execute(line)) {
                break;
            }
        } catch (const std::exception& e) {
            // A bad command stops nothing: the line keeps running for the next one.
            malformed = true;
            out << "{\"error\":" << json_string(e.what()) << "}" << std::endl;
        }
    }
    return malformed || interpreter.failed() ? 1 : 0;
}

} // namespace quilm::sim
