// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stations/running_statistics.h"

#include <QString>

#include <array>
#include <compare>
#include <cstdint>
#include <iosfwd>

namespace quilm {

// One sample of a statistical acceptance: how many weighings it holds, how many of them were
// under the lower limit, and the plan's size, acceptance number and rejection number.
struct acceptance_sample {
    std::int32_t taken = 0;
    std::int32_t defects = 0;
    std::int32_t size = 0;
    std::int32_t accept_number = 0;
    std::int32_t reject_number = 0;

    // Counts `times` weighings into the sample, as defects when they are under T1.
    void count(bool is_under, std::int32_t times = 1) {
        taken += times;
        defects += is_under ? times : 0;
    }

    bool operator==(const acceptance_sample&) const = default;
};

// A beeper pattern. The numbers pass to the terminal unchanged; their units are the terminal's.
struct beep_pattern {
    std::int32_t pause = 0;
    std::int32_t pulse = 0;
    std::int32_t count = 0;

    bool operator==(const beep_pattern&) const = default;
};

// Values of `vaha::weigh_state`.
inline constexpr std::int32_t state_ready = 0;        // the scale came back into its zero band
inline constexpr std::int32_t state_taken = 1;        // a weighing was taken, package still on
inline constexpr std::int32_t state_out_of_range = 2; // out-of-range reading, package still on
// A session has just started and the scale has not been seen empty since: the pan may still hold
// a package weighed before the program was restarted.
inline constexpr std::int32_t state_awaiting_empty = 3;

// So many packages refused one after another for readings outside the accepted range make the
// station want its operator.
inline constexpr std::int32_t out_of_range_alarm_run = 10;

// Values of `vaha::weigh_type`, stored as Typ_vazeni.
inline constexpr std::int32_t type_continuous = 0;
inline constexpr std::int32_t type_first_sample = 1;
inline constexpr std::int32_t type_second_sample = 2;

// Everything the program knows about one scale station: configuration, the running session,
// the weighing state machine, running statistics, acceptance samples and the terminal's texts.
// Weights are grams; date/time fields are day counts since 1899-12-30 with the time of day as
// the fraction (see formats.h for the conversion). Changed only on the UI thread.
struct vaha {
    // Configuration (from Vahy_nastaveni)
    std::int32_t can_id = 0;
    std::int32_t scale_number = 0;
    QString description;

    // Weighing state machine
    std::int32_t weigh_state = state_ready;
    bool running = false;
    bool wait_confirmation = false;
    bool confirmed = false;
    // A package lies on the scale and waits for the terminal's confirmation before it is taken.
    bool confirmation_pending = false;

    // Product of the session and the last weighing
    double qn = 0;
    double tare = 0;
    double pzo = 0;
    double last_gross = 0;
    double net = 0;
    double brutto = 0;

    // Running statistics of the continuous weighing (the samples count their own below)
    running_statistics statistics;
    double elapsed = 0; // a date/time difference
    // Packages refused for a reading outside the accepted range in this session; not stored.
    std::int32_t out_of_range_count = 0;
    // Packages refused one after another; the next package taken ends the run.
    std::int32_t out_of_range_run = 0;
    // A station the operator must look at: a run of out_of_range_alarm_run refused packages or
    // a package under T2. Its tile stays red until the operator selects it.
    bool needs_operator = false;

    // Session
    std::int32_t shift = 0;
    QString worker_first_name;
    QString worker_surname;
    std::int32_t weigh_type = type_continuous;
    QString ean_code;
    QString product_name;
    std::int32_t product_id = 0;
    QString reference;
    QString batch;
    std::int32_t batch_size = 0;

    // Scale tolerances (from Vahy_nastaveni)
    double zero_value = 0;
    double zero_tolerance = 0;
    double below_pzo_tolerance = 0;
    double above_qn_tolerance = 0;

    double first_weighing_time = 0;
    bool enabled = false;
    std::int32_t max_hourly_output = 0;
    std::int32_t acceptance_lot = 0;

    // Terminal display texts
    QString line1_text;
    QString line2_text;

    // Thresholds computed when a session starts
    double zero_low = 0;
    double zero_high = 0;
    double range_low = 0;
    double range_high = 0;

    // Statistical acceptance: samples[0] is the first sample, samples[1] the second.
    std::array<acceptance_sample, 2> samples{};
    std::int32_t mean_sample_size = 0;
    double mean_factor = 0;

    // Terminal keys (from Vahy_nastaveni)
    std::int32_t key_samples = 0;
    std::int32_t key_add = 0;
    std::int32_t key_remove = 0;

    // Trend graph axis
    double graph_min = 0;
    double graph_max = 0;

    std::int32_t regulation_mark = 0; // +1 after the add key, -1 after the remove key

    // Terminal presence
    std::int32_t missed_polls = 0;
    bool terminal_ok = false;
    bool signal_on = false;

    bool operator==(const vaha&) const = default;
};

// The sample a weighing of `weigh_type` 1 or 2 belongs to.
acceptance_sample& sample_of_type(vaha& v, std::int32_t weigh_type);
const acceptance_sample& sample_of_type(const vaha& v, std::int32_t weigh_type);

// How a net weight stands to T1 = Qn - PZO, the lower limit of a conforming package. The net
// weight is taken to the hundredth of a gram it is stored with, Qn and PZO to four decimals (the
// products window gives PZO up to four), and the three are compared as exact decimal numbers:
// neither the binary rounding of the subtraction nor a T1 between two hundredths (Qn 175,
// PZO 7.875) moves a package to the other side. Values too large for that (a thousand tonnes
// and more) are compared as they are.
std::partial_ordering net_against_t1(double net, double qn, double pzo);

// Nonconforming: the net weight lies strictly below T1.
bool is_under_t1(double net, double qn, double pzo);

// The first sample holds all its weighings but its defects lie strictly between the acceptance
// and the rejection number: the second sample has to decide.
bool first_sample_needs_second(const vaha& v);

// The acceptance sample the station works on: 2 once the first one calls for the second, else 1.
std::int32_t current_sample_number(const vaha& v);

// Readable forms for failing test assertions.
std::ostream& operator<<(std::ostream& out, const acceptance_sample& s);
std::ostream& operator<<(std::ostream& out, const beep_pattern& p);
std::ostream& operator<<(std::ostream& out, const vaha& v);

} // namespace quilm
