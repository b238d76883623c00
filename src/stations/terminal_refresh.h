// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stations/terminal_outbox.h"

#include <chrono>
#include <cstdint>

namespace quilm {

class station_view;
struct production_line;
struct vaha;

// The terminals' periodic refresh. Every station has its turn once a period: the display halves
// its terminal is not known to show, a presence poll, and one more missed poll counted. A half
// the terminal was sent and has not lost is resent only when it would otherwise go longer than
// the resend interval without being sent: a terminal that restarted with an empty display shows
// its texts again within that time.
inline constexpr std::chrono::milliseconds refresh_period{2000};
inline constexpr std::chrono::milliseconds display_resend_interval{10000};
// A half sent longer ago than this is sent again at the station's next turn (or by any command
// that shows it before); the turn after comes one period later, so no half goes longer than the
// resend interval unsent.
inline constexpr std::chrono::milliseconds display_shown_for =
    display_resend_interval - refresh_period;

// One station's turn, on the routine ring: the halves of line 1 and line 2 its terminal does not
// show, the poll; a terminal that answered nothing for more than five polls is no longer ok.
void refresh_terminal(terminal_outbox& out, vaha& station);

// Every station's turn at once, in array order, letting pending window events run before the
// next station (the START/STOP button ends with it).
void refresh_terminals(station_view& view, production_line& line, terminal_outbox& out);

// The refresh spread over its period: station k of n has its turn k/n of the way through every
// period, so that fourteen terminals' commands never stand in the routine ring as one burst.
class refresh_schedule {
public:
    explicit refresh_schedule(terminal_outbox& out);

    // Run by every receive tick while the link is open: the turns of the line's stations that have
    // come due by the outbox's clock. A tick after a rest of more than a period (a closed link)
    // begins a new period rather than catching up.
    void run_due_turns(production_line& line);

private:
    terminal_outbox& out_;
    bool started_ = false;
    terminal_outbox::clock::time_point period_start_{};
    std::int32_t next_station_ = 0;
};

} // namespace quilm
