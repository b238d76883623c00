// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/terminal_refresh.h"

#include "stations/production_line.h"
#include "stations/station_view.h"
#include "stations/terminal_commands.h"

namespace quilm {
namespace {

// Gives stations their turns on the routine ring: missing display halves, a poll, a raised miss
// count. `refresh_terminals` does all at once; `refresh_schedule` spreads them over a period. Both
// take the given-up reports first, so a lost half is resent at its station's next turn.
constexpr int max_answered_misses = 5;

} // namespace

void refresh_terminal(terminal_outbox& out, vaha& station) {
    send_display_texts(out, priority::routine, station);
    send_poll(out, station.can_id);
    // Counts the poll just queued, so the sixth without a reset in between turns `terminal_ok`
    // off.
    ++station.missed_polls;
    station.terminal_ok = station.missed_polls <= max_answered_misses;
}

void refresh_terminals(station_view& view, production_line& line, terminal_outbox& out) {
    out.take_given_up();
    for (vaha& station : line.stations) {
        refresh_terminal(out, station);
        view.process_pending_events();
    }
}

refresh_schedule::refresh_schedule(terminal_outbox& out)
    : out_(out) {}

void refresh_schedule::run_due_turns(production_line& line) {
    out_.take_given_up();
    const auto now = out_.now();
    if (!started_ || now - period_start_ >= 2 * refresh_period) {
        started_ = true;
        period_start_ = now;
        next_station_ = 0;
    }
    const auto count = static_cast<std::int32_t>(line.stations.size());
    while (true) {
        if (next_station_ >= count) {
            if (count == 0 || now < period_start_ + refresh_period) {
                return;
            }
            period_start_ += refresh_period;
            next_station_ = 0;
        }
        // Multiplied before dividing: with 14 stations, station 3 is due 6000 / 14 = 428 ms into
        // the period. A count of zero has returned above.
        if (now < period_start_ + refresh_period * next_station_ / count) {
            return;
        }
        refresh_terminal(out_, line.stations[static_cast<std::size_t>(next_station_)]);
        ++next_station_;
    }
}

} // namespace quilm
