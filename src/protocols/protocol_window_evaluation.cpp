// SPDX-License-Identifier: GPL-3.0-or-later
// "Výpočet": loading a session header, the evaluation of its stored weighings and the display
// of every figure and of the verdict.

#include "core/formats.h"
#include "db/background_reader.h"
#include "db/data_modul.h"
#include "db/reader_connection.h"
#include "protocols/protocol_figures.h"
#include "protocols/protocol_graph_area.h"
#include "protocols/protocol_texts.h"
#include "protocols/protocol_window.h"
#include "protocols/records_check.h"
#include "protocols/session_header.h"
#include "protocols/session_reading.h"
#include "protocols/session_verdict.h"
#include "protocols/weighing_statistics.h"
#include "widgets/dialogs.h"

#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace quilm {

namespace text = protocol_text;

void TProtokol::Button4Click() {
    if (reader_->busy()) {
        return;
    }
    Button3->setEnabled(false);
    ButtonPrint->setEnabled(false);
    dotazy_vypoctu_prejimky(session_header_sql, {{QStringLiteral(":reference"), Edit1->text()}});
    if (data_.Dotazy_vypoctu.record_count() == 0) {
        show_information(this, text::not_found_caption(), not_found_text(Edit1->text()));
        // Without a loaded session there is nothing to evaluate again.
        if (!session_loaded_) {
            return;
        }
    } else {
        load_session_header();
        set_list_shown(false);
        Edit1->clear();
    }
    // The figures and the verdict are shown once the weighings have been read (session_read).
    vypocet_vazeni();
}

// A session the event log names whose records are gone is told as changed records.
QString TProtokol::not_found_text(const QString& reference) const {
    reader_connection reader(data_.reader_engine());
    const cancel_flag go_on{false};
    const QString missing = missing_session_text(reader, reference, go_on);
    return missing.isEmpty() ? text::not_found_text() : missing;
}

void TProtokol::load_session_header() {
    query_dataset& header = data_.Dotazy_vypoctu;
    header.first();
    session_loaded_ = true;
    quilm::load_session_header(evaluation_.evaluated_session,
                               [&header](const QString& column) { return header.value(column); });
}

void TProtokol::vypocet_vazeni() {
    std::optional<seal_key> key;
    if (const seal_key* sealing = data_.seals().key()) {
        key = *sealing;
    }
    // The session's seals are checked in the same read: its figures are never shown without
    // the check.
    reader_->start(
        [loaded = evaluation_, key](reader_connection& reader, const cancel_flag& cancelled) {
            return read_and_check_session(reader, loaded, key ? &*key : nullptr, cancelled);
        },
        [this](session_reading&& reading) { guarded([&] { session_read(std::move(reading)); }); },
        &show_application_error);
}

void TProtokol::session_read(session_reading&& reading) {
    evaluation_ = std::move(reading.evaluation);
    evaluation_.records.key_readable_by_others = data_.seals().key_readable_by_others();
    evaluated_rows_exist_ = !reading.rows.empty();
    evaluated_trend_ = std::move(reading.trend);
    graph_area_->show_range(protocol_graph_range(evaluation_));
    // The worker has decided the acceptance with the figures.
    vypocet_prejimky();
    update_graf(*this);
    update_formulare();
    show_verdict();
}

void TProtokol::vypocet_prejimky() {
    // A session without any stored weighing has nothing to put into a protocol.
    Button3->setEnabled(evaluated_rows_exist_);
    ButtonPrint->setEnabled(evaluated_rows_exist_);
}

void TProtokol::update_formulare() {
    figures_->show_evaluation(evaluation_);
}

void TProtokol::show_verdict() {
    const session_verdict verdict = verdict_of(evaluation_);
    figures_->show_verdict(verdict, evaluation_.records);
    // Only an acceptance that was weighed and failed has a reason the operator can act on.
    if (verdict == session_verdict::rejected) {
        show_information(this, text::acceptance_error_caption(), evaluation_.results.result_text);
    }
}

} // namespace quilm
