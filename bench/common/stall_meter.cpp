// SPDX-License-Identifier: GPL-3.0-or-later
#include "stall_meter.h"

#include <algorithm>

namespace quilm::bench {
namespace {

// Records how late each tick of a 1 ms timer comes and sums the delays up as a maximum and a
// percentile. Ticks arrive only while the thread's event loop runs; before the first one both
// figures are 0.
constexpr qint64 interval_ns = 1'000'000;

} // namespace

stall_meter::stall_meter() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        const qint64 now = clock_.nsecsElapsed();
        // A tick 5 ms after the last is 4 ms late; an early one counts as 0.
        lateness_.push_back(std::max<qint64>(0, now - last_ - interval_ns));
        last_ = now;
    });
    clock_.start();
    last_ = clock_.nsecsElapsed();
    timer_.start();
}

double stall_meter::longest_ms() const {
    if (lateness_.empty())
        return 0;
    return static_cast<double>(*std::max_element(lateness_.begin(), lateness_.end())) / 1e6;
}

double stall_meter::p99_ms() const {
    if (lateness_.empty())
        return 0;
    std::vector<qint64> sorted = lateness_;
    // With 200 samples this is index 198, the second largest.
    const auto at = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() * 99 / 100);
    std::nth_element(sorted.begin(), at, sorted.end());
    return static_cast<double>(*at) / 1e6;
}

} // namespace quilm::bench
