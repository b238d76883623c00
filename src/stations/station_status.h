// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stations/vaha.h"

#include <cstdint>

namespace quilm {

// What a station is doing, as far as the operator has to know it without selecting it.
enum class station_activity {
    stopped,
    continuous,            // continuous weighing
    sampling,              // an acceptance sample is being weighed
    awaiting_confirmation, // a package of the sample lies on the scale and waits for "Potvrdit"
    sample_decided,        // the sample holds all its weighings and decides the lot
};

// What a complete sample says of the lot by the counting plan (the mean criterion is the
// protocol's).
enum class lot_verdict { accepted, rejected };

struct station_status {
    station_activity activity = station_activity::stopped;
    // The sample of the three sample activities: 1 or 2, with its counts.
    std::int32_t sample_number = 0;
    acceptance_sample sample{};
    lot_verdict verdict = lot_verdict::accepted; // of sample_decided

    bool operator==(const station_status&) const = default;
};

// The status of a station. A first sample that calls for the second one is not decided: the
// station weighs the second. The second sample decides on the defects of both samples together.
station_status status_of(const vaha& station);

// Whether the operator can count on the terminal: it answers, it has been silent too long, or
// the adapter the whole line hangs on is not connected.
enum class terminal_contact { answering, silent, no_adapter };

terminal_contact contact_of(const vaha& station, bool adapter_connected);

} // namespace quilm
