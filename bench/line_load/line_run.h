// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One run of the line: fourteen automatic terminals of quilm-sim against the real console
// (window and station logic, fourteen running sessions, the spool attached as start-up attaches
// it) for ten seconds, while an activity works the console's windows, and what it measured into
// the benchmark's counters.

#include "db/database_location.h"

#include <QString>

#include <benchmark/benchmark.h>
#include <functional>
#include <optional>

namespace quilm::testing {

class console_fixture;

inline constexpr int terminal_count = 14;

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
};

void run_line(benchmark::State& state, const line_setup& setup, line_activity& activity);

} // namespace quilm::testing
