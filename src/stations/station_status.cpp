// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/station_status.h"

namespace quilm {
namespace {

// Works out a station's activity and lot verdict from its current fields, changing nothing. The
// first matching case wins: stopped, continuous, complete sample, pending confirmation, then
// sampling, so a complete sample hides a pending confirmation. A sample of size 0 never counts as
// complete.
bool complete(const acceptance_sample& sample) {
    return sample.size > 0 && sample.taken >= sample.size;
}

} // namespace

station_status status_of(const vaha& station) {
    station_status status;
    if (!station.running)
        return status;
    if (station.weigh_type == type_continuous) {
        status.activity = station_activity::continuous;
        return status;
    }
    status.sample_number = current_sample_number(station);
    status.sample = station.samples[status.sample_number - 1];
    if (complete(status.sample)) {
        // Defects add up over both samples but are compared with the current sample's accept
        // number: 2 in the first and 3 in the second are judged as 5 against the second's limit.
        const std::int32_t defects = status.sample_number == 1
                                         ? status.sample.defects
                                         : station.samples[0].defects + status.sample.defects;
        status.activity = station_activity::sample_decided;
        status.verdict =
            defects <= status.sample.accept_number ? lot_verdict::accepted : lot_verdict::rejected;
    } else if (station.confirmation_pending) {
        status.activity = station_activity::awaiting_confirmation;
    } else {
        status.activity = station_activity::sampling;
    }
    return status;
}

terminal_contact contact_of(const vaha& station, bool adapter_connected) {
    if (!adapter_connected)
        return terminal_contact::no_adapter;
    return station.terminal_ok ? terminal_contact::answering : terminal_contact::silent;
}

} // namespace quilm
