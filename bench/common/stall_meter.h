// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How long the thread's event loop is held: a 1 ms timer runs on it, and the lateness of each of
// its timeouts is a stall that a station's tick on that thread would see as well.

#include <QElapsedTimer>
#include <QTimer>

#include <vector>

namespace quilm::bench {

class stall_meter {
public:
    // Starts measuring on the calling thread.
    stall_meter();

    // The longest lateness so far, and the lateness that 99 % of the timeouts kept within.
    double longest_ms() const;
    double p99_ms() const;

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    std::vector<qint64> lateness_;
};

} // namespace quilm::bench
