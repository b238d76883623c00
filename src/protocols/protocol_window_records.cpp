// SPDX-License-Identifier: GPL-3.0-or-later
// The check of the evaluated session's seals: run on a worker after "Výpočet", shown beside the
// verdict, and waited for by "TISK", whose workbook carries it.

#include "db/data_modul.h"
#include "db/session_check.h"
#include "protocols/protocol_window.h"
#include "protocols/records_check.h"

#include <QPushButton>

#include <optional>

namespace quilm {
event_log& TProtokol::events() {
    return data_.events();
}

void TProtokol::wait_for_records_check() {
    records_runner_->wait_for_all();
}

void TProtokol::check_records() {
    Button3->setEnabled(false);
    evaluation_.records = {};
    evaluation_.records.state = records_check::status::running;
    show_records_check();
    const int check = ++records_checks_started_;
    std::optional<seal_key> key;
    if (const seal_key* sealing = data_.seals().key())
        key = *sealing;
    const QString reference = evaluation_.evaluated_session.reference;
    records_runner_->start(
        [where = data_.location(), key, reference] {
            return check_session(where, key ? &*key : nullptr, reference);
        },
        [this, check](const records_check& outcome) {
            // A later "Výpočet" has started its own check meanwhile.
            if (check != records_checks_started_)
                return;
            evaluation_.records = outcome;
            show_records_check();
            paint_verdict();
            Button3->setEnabled(!evaluated_rows_.empty());
        });
}

void TProtokol::show_records_check() {
    quilm::show_records_check(records_label_, evaluation_.records);
}

} // namespace quilm
