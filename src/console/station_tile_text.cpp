// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/station_tile_text.h"

#include "console/console_texts.h"
#include "core/formats.h"
#include "stations/legal_rules.h"
#include "stations/vaha.h"

#include <QColor>

#include <algorithm>

namespace quilm {

// Turns the state of a station into the words and tones of its tile. describe_tile asks once for
// the status and once for the contact, runs both through the text and tone helpers, and adds
// counts, mean and verdict for a running station. It then reduces the tones to a single one for
// the whole tile. The helpers are lookups that keep no state, so the same input gives the same
// text and tone wherever they are called.
QString activity_text(const station_status& status) {
    switch (status.activity) {
    case station_activity::stopped:
        return console_text::activity_stopped();
    case station_activity::continuous:
        return console_text::activity_continuous();
    case station_activity::sampling:
        return console_text::activity_sampling(status.sample_number, status.sample.taken,
                                               status.sample.size);
    case station_activity::awaiting_confirmation:
        return console_text::activity_awaiting_confirmation();
    case station_activity::sample_decided:
        return status.verdict == lot_verdict::accepted
                   ? console_text::activity_accepted(status.sample_number)
                   : console_text::activity_rejected(status.sample_number);
    }
    // A value without a case gives an empty text. Leaving out a default label lets the compiler
    // warn about an enumerator that nobody handled.
    return {};
}

tone activity_tone(const station_status& status) {
    switch (status.activity) {
    case station_activity::stopped:
        return tone::quiet;
    case station_activity::continuous:
    case station_activity::sampling:
        return tone::normal;
    case station_activity::awaiting_confirmation:
        return tone::attention;
    case station_activity::sample_decided:
        // Whatever is not accepted counts as a rejection, the same test as in activity_text, so
        // that words and colour agree.
        return status.verdict == lot_verdict::accepted ? tone::good : tone::fault;
    }
    return tone::quiet;
}

QString contact_text(terminal_contact contact) {
    switch (contact) {
    case terminal_contact::answering:
        return console_text::terminal_answers();
    case terminal_contact::silent:
        return console_text::terminal_silent();
    case terminal_contact::no_adapter:
        return console_text::no_adapter();
    }
    return {};
}

tone contact_tone(terminal_contact contact) {
    return contact == terminal_contact::answering ? tone::good : tone::fault;
}

QColor text_colour(tone t) {
    switch (t) {
    case tone::quiet:
        return QColor(90, 90, 90);
    case tone::normal:
        return QColor(0, 0, 0);
    case tone::good:
        return QColor(0, 110, 0);
    case tone::attention:
        return QColor(170, 90, 0);
    case tone::fault:
        return QColor(200, 0, 0);
    }
    return {};
}

tile_text describe_tile(const vaha& station, bool adapter_connected) {
    const station_status status = status_of(station);
    const terminal_contact contact = contact_of(station, adapter_connected);
    tile_text text;
    tone verdict_part = tone::quiet;
    text.title = console_text::tile_title(station.scale_number, station.product_name);
    text.activity = activity_text(status);
    text.activity_tone = activity_tone(status);
    text.contact = contact_text(contact);
    text.contact_tone = contact_tone(contact);
    // While the station is stopped these fields keep their defaults: empty texts, an invalid
    // verdict_colour and a quiet verdict_part.
    if (station.running) {
        text.counts =
            console_text::tile_counts(station.statistics.cont_count, station.statistics.cont_under);
        text.mean = console_text::tile_mean(format_grams_or_none(station.statistics.mean_net()),
                                            station.out_of_range_count);
        const e_verdict verdict = judge_e_rules(station.statistics, station.qn);
        text.verdict = QStringLiteral("℮ ") + e_verdict_state_text(verdict);
        // The colour comes from the verdict itself, not from text_colour; only a failed verdict
        // also raises the tone of the tile.
        text.verdict_colour = QColor::fromRgb(e_verdict_rgb(verdict));
        // A session that breaks the rules for prepackages wants the operator.
        if (verdict.state == e_state::failed)
            verdict_part = tone::fault;
    }
    // A tile is as urgent as its most urgent text; an answering terminal does not make a
    // stopped station look good.
    const tone contact_part = text.contact_tone == tone::fault ? tone::fault : tone::quiet;
    const tone operator_part = station.needs_operator ? tone::fault : tone::quiet;
    // std::max compares the enumerators by their order in `tone`, so that order is the order of
    // urgency and a new tone must be inserted at its rank. A sampling station with a silent
    // terminal gives max(normal, fault, quiet, quiet) = fault; once the terminal answers,
    // contact_part is quiet and the tile is normal.
    text.tile_tone = std::max({text.activity_tone, contact_part, verdict_part, operator_part});
    return text;
}

} // namespace quilm
