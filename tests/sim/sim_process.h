// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quilm::testing {

// The real quilm-sim program, started headless with its standard input and output on pipes.
// The first line it prints is its pseudo-terminal's device path.
class sim_process {
public:
    explicit sim_process(const std::vector<std::string>& args);
    ~sim_process();
    sim_process(const sim_process&) = delete;
    sim_process& operator=(const sim_process&) = delete;

    const std::string& device() const { return device_; }

    // Sends one command line.
    void command(const std::string& line);
    // The next line the simulator prints, or nothing within `wait`.
    std::optional<std::string> read_line(std::chrono::milliseconds wait = std::chrono::seconds(5));
    // Sends a command and returns the line it answers with.
    std::string ask(const std::string& line);

    // Ends standard input and waits for the exit status (-1 when it had to be killed).
    int finish(std::chrono::milliseconds wait = std::chrono::seconds(10));

    static std::string program();

private:
    pid_t pid_ = -1;
    int to_sim_ = -1;
    int from_sim_ = -1;
    std::string buffered_;
    std::string device_;
};

} // namespace quilm::testing
