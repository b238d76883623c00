// SPDX-License-Identifier: GPL-3.0-or-later
// The check of the evaluated session's seals: run on a worker after "Výpočet", shown beside the
// verdict, and waited for by "TISK", whose workbook carries it.

#include "db/data_modul.h"
#include "db/session_check.h"
#include "protocols/protocol_window.h"
#include "protocols/records_check.h"

#include <QLabel>
#include <QPushButton>

#include <optional>

namespace quilm {
namespace {

const QColor records_intact_colour{0, 128, 0};
const QColor records_changed_colour{255, 0, 0};

} // namespace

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
        data_.location(),
        [key, reference](QSqlDatabase& db, const database_engine& engine) {
            return check_session(db, engine, key ? &*key : nullptr, reference);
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
    const records_check& records = evaluation_.records;
    records_label_->setText(records_check_text(records));
    records_label_->setToolTip(
        records.verdict.unsealed > 0
            ? tr("Záznamů uložených před zahájením pečetění: %1").arg(records.verdict.unsealed)
            : QString());
    QPalette palette = records_label_->palette();
    const bool intact = records.state == records_check::status::done &&
                        records.verdict.state == chain_state::clean;
    const bool told = records.state == records_check::status::failed ||
                      (records.state == records_check::status::done && !records.trusted());
    palette.setColor(QPalette::WindowText, intact ? records_intact_colour
                                           : told ? records_changed_colour
                                                  : this->palette().color(QPalette::WindowText));
    records_label_->setPalette(palette);
}

} // namespace quilm
