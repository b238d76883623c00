// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One run of the line: fourteen automatic terminals of quilm-sim against the real console
// (window and station logic, fourteen running sessions, the spool attached as start-up attaches
// it) for ten seconds, while an activity works the console's windows, and what it measured into
// the benchmark's counters.

#include "console_fixture.h"
#include "sim_process.h"

#include "db/database_location.h"

#include <QString>

#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quilm::testing {

inline constexpr int terminal_count = 14;

// CPU seconds and voluntary context switches (a thread going to sleep, so one wake-up each) of
// every thread of the process, the console's and the link's.
struct process_usage {
    double cpu_seconds = 0;
    long wakeups = 0;
    long window_wakeups = 0; // of the calling thread, the window's

    // Called on the window's thread.
    static process_usage now();
};

// The console with fourteen scales on the simulator's fourteen terminals, every terminal
// reading at `readings_per_second` / 14 and, when automatic, putting a package every eight
// readings: four on the scale, four empty; at independent times, or `in_step`, all fourteen
// packages in the same moment. The console's database is a new one of its own with
// the scales, a product and a worker, or `database` that holds them already; its spool is
// attached as start-up attaches it.
struct line_of_fourteen {
    explicit line_of_fourteen(double readings_per_second,
                              const std::optional<database_location>& database = std::nullopt,
                              bool in_step = false);

    std::vector<std::string> simulator_arguments(double readings_per_second, bool in_step) const;
    // Each station starts a session to its reference.
    void start_sessions(const std::function<QString(int node)>& reference_of);
    // Until the link has sent everything queued so far.
    void wait_for_empty_transmit_rings();

    console_fixture console;
    QString log_path;
    QString link;
    sim_process sim;
};

// What the operator does in the windows while the terminals weigh.
class line_activity {
public:
    virtual ~line_activity() = default;
    // Once every session runs and the terminals start weighing.
    virtual void begin(console_fixture& console) { static_cast<void>(console); }
    // Again and again, about every 2 ms, while the terminals weigh.
    virtual void step(console_fixture& console) { static_cast<void>(console); }
    // Once the terminals have stopped; the activity's windows close here.
    virtual void end() {}
    // How many times it did what it does (evaluations, scale switches).
    virtual int actions() const { return 0; }
};

struct line_setup {
    double readings_per_second = 160;
    // A database whose scales, product, worker and session headers are already stored, or
    // nothing for a new one of its own.
    std::optional<database_location> database;
    // The reference each terminal's station weighs to.
    std::function<QString(int node)> reference_of;
    // Every terminal's packages at the same moments.
    bool in_step = false;
    // How long the terminals put packages.
    std::chrono::milliseconds measured_time = std::chrono::seconds(10);
};

void run_line(benchmark::State& state, const line_setup& setup, line_activity& activity);

} // namespace quilm::testing
