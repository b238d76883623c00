// SPDX-License-Identifier: GPL-3.0-or-later
// "Výpočet": loading a session header, the evaluation of its stored weighings and the display
// of every figure and of the verdict.

#include "core/formats.h"
#include "db/background_reader.h"
#include "db/data_modul.h"
#include "db/database_error.h"
#include "protocols/acceptance_evaluation.h"
#include "protocols/protocol_figures.h"
#include "protocols/protocol_graph_area.h"
#include "protocols/protocol_texts.h"
#include "protocols/protocol_window.h"
#include "protocols/session_reading.h"
#include "protocols/weighing_statistics.h"
#include "stations/acceptance_plan.h"
#include "widgets/dialogs.h"

#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace quilm {
namespace {

namespace text = protocol_text;

// One column of the header row; a value that is empty or not of the column's kind stops the
// loading with the column's name.
class header_reader {
public:
    explicit header_reader(const query_dataset& header)
        : header_(header) {}

    QString text(const QString& column) const { return read(column).toString(); }

    std::int32_t integer(const QString& column) const {
        bool ok = false;
        const std::int32_t value = read(column).toInt(&ok);
        if (!ok) {
            throw database_error(text::header_value_missing(column));
        }
        return value;
    }

    double number(const QString& column) const {
        bool ok = false;
        const double value = read(column).toDouble(&ok);
        if (!ok) {
            throw database_error(text::header_value_missing(column));
        }
        return value;
    }

private:
    QVariant read(const QString& column) const {
        const QVariant value = header_.value(column);
        if (value.isNull()) {
            throw database_error(text::header_value_missing(column));
        }
        return value;
    }

    const query_dataset& header_;
};

} // namespace

void TProtokol::Button4Click() {
    if (reader_->busy()) {
        return;
    }
    Button3->setEnabled(false);
    ButtonPrint->setEnabled(false);
    dotazy_vypoctu_prejimky(QStringLiteral("SELECT * FROM vazeni_hlavicka WHERE reference = "
                                           ":reference"),
                            {{QStringLiteral(":reference"), Edit1->text()}});
    if (data_.Dotazy_vypoctu.record_count() == 0) {
        show_information(this, text::not_found_caption(), text::not_found_text());
        // Without a loaded session there is nothing to evaluate again.
        if (!session_loaded_) {
            return;
        }
    } else {
        load_session_header();
        set_acceptance_plan(evaluation_.evaluated_session);
        set_list_shown(false);
        Edit1->clear();
    }
    // The figures and the verdict are shown once the weighings have been read (session_read).
    vypocet_vazeni();
}

void TProtokol::load_session_header() {
    query_dataset& header = data_.Dotazy_vypoctu;
    header.first();
    const header_reader row(header);
    vaha& s = evaluation_.evaluated_session;
    session_loaded_ = true;
    s.product_name = row.text(QStringLiteral("vyrobek"));
    s.ean_code = row.text(QStringLiteral("kod_ean"));
    s.reference = row.text(QStringLiteral("reference"));
    s.qn = row.number(QStringLiteral("Qn"));
    s.tare = row.number(QStringLiteral("Tara"));
    s.pzo = row.number(QStringLiteral("pzo"));
    s.batch = row.text(QStringLiteral("sarze_vyroby"));
    s.batch_size = row.integer(QStringLiteral("velikost_sarze"));
    s.worker_first_name = row.text(QStringLiteral("osoba_jmeno"));
    s.worker_surname = row.text(QStringLiteral("osoba_prijmeni"));
    s.shift = row.integer(QStringLiteral("smena"));
    s.scale_number = row.integer(QStringLiteral("cislo_vahy"));
    s.max_hourly_output = row.integer(QStringLiteral("max_hod_produkce"));
    s.acceptance_lot = row.integer(QStringLiteral("max_hod_produkce"));
    s.description = row.text(QStringLiteral("popis_vahy"));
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
    evaluated_rows_ = std::move(reading.rows);
    evaluated_trend_ = std::move(reading.trend);
    graph_area_->show_range(protocol_graph_range(evaluation_));
    vypocet_prejimky();
    update_graf(*this);
    update_formulare();
    show_verdict();
}

void TProtokol::vypocet_prejimky() {
    evaluate_acceptance(evaluation_, evaluated_rows_);
    // A session without any stored weighing has nothing to put into a protocol.
    Button3->setEnabled(!evaluated_rows_.empty());
    ButtonPrint->setEnabled(!evaluated_rows_.empty());
}

void TProtokol::update_formulare() {
    figures_->show_evaluation(evaluation_);
}

void TProtokol::show_verdict() {
    const protocol_results& r = evaluation_.results;
    figures_->show_verdict(r.acceptance_ok, evaluation_.records);
    if (!r.acceptance_ok) {
        show_information(this, text::acceptance_error_caption(), r.result_text);
    }
}

} // namespace quilm
