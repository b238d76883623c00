// SPDX-License-Identifier: GPL-3.0-or-later
// What the end-to-end tests share: the stored rows of a session, the beeps in the simulator's
// log, waiting while events run, and the environment of a console started as a process.
#pragma once

#include "console_fixture.h"

#include <QProcessEnvironment>
#include <QString>

#include <chrono>
#include <functional>
#include <vector>

namespace quilm::testing {

struct stored_row {
    int number;
    int type;
    double net;
    double gross;
    double mean;
    double mean_deviation;
    int correction;
};

// The rows stored under reference, in the order of storing.
std::vector<stored_row> stored_rows(console_fixture& console, const QString& reference);

// Beeps the simulator's terminal `node` heard, from its log.
int beeps_in_log(const QString& log_path, int node);

// Waits for `done`, letting events run, at most `wait`.
bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds wait);

// The environment of a console started as a process of its own: no display.
QProcessEnvironment offscreen_environment();

// Starts the program itself in `console`'s folder, as after a crash, and kills it again once at
// least `answered` rows of `reference` are stored and its spool holds nothing more. False when
// that did not come about, or the program did not end.
bool restart_until_spool_stored(console_fixture& console, const QString& reference, int answered);

} // namespace quilm::testing
