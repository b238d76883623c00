// SPDX-License-Identifier: GPL-3.0-or-later
// "Výpočet": loading a session header, the evaluation of its stored weighings and the display
// of every figure and of the verdict.

#include "db/data_modul.h"
#include "db/database_error.h"
#include "graphs/dialogs.h"
#include "graphs/graph_range_edits.h"
#include "graphs/trend_chart.h"
#include "protocols/acceptance_evaluation.h"
#include "protocols/protocol_texts.h"
#include "protocols/protocol_window.h"
#include "protocols/weighing_statistics.h"
#include "stations/acceptance_plan.h"
#include "stations/formats.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quilm {
namespace {

namespace text = protocol_text;

const QColor verdict_ok_colour{0, 128, 0};
const QColor verdict_nok_colour{255, 0, 0};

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

void set_colour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

void TProtokol::Button4Click() {
    Button3->setEnabled(false);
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
    vypocet_vazeni();
    update_formulare();
    show_verdict();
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

weighing_rows TProtokol::read_session_rows() {
    dotazy_vypoctu_prejimky(
        data_.stored_rows(QStringLiteral("*"), QStringLiteral("reference = :reference")),
        {{QStringLiteral(":reference"), evaluation_.evaluated_session.reference}});
    query_dataset& query = data_.Dotazy_vypoctu;
    const int type = query.column(QStringLiteral("Typ_vazeni"));
    const int net = query.column(QStringLiteral("Netto"));
    const int time = query.column(QStringLiteral("Datum_cas"));
    const int regulation = query.column(QStringLiteral("Regulacni_zaznam"));
    weighing_rows rows;
    rows.reserve(static_cast<std::size_t>(query.record_count()));
    for (query.first(); !query.eof(); query.next()) {
        rows.push_back({query.value(type).toInt(), query.value(net).toDouble(),
                        days_from_date_time(query.value(time).toDateTime()),
                        query.value(regulation).toInt()});
    }
    return rows;
}

void TProtokol::vypocet_vazeni() {
    evaluated_rows_ = read_session_rows();
    compute_weighing_statistics(evaluation_, evaluated_rows_);
    const chart_area range = protocol_graph_range(evaluation_);
    graph_range_->show_area(range);
    Graf_2->set_visible_area(range);
    vypocet_prejimky();
    update_graf(*this);
}

void TProtokol::vypocet_prejimky() {
    evaluate_acceptance(evaluation_, evaluated_rows_);
    // A session without any stored weighing has nothing to put into a protocol.
    Button3->setEnabled(!evaluated_rows_.empty());
}

void TProtokol::update_formulare() {
    const vaha& s = evaluation_.evaluated_session;
    const protocol_results& r = evaluation_.results;
    const auto number = [](std::int32_t value) { return QString::number(value); };

    Label63->setText(s.product_name);
    Label64->setText(s.ean_code);
    Label65->setText(s.reference);
    Label12->setText(format_grams(s.qn));
    Label13->setText(format_grams(s.tare));
    Label14->setText(format_grams(s.pzo));
    Label66->setText(s.batch);
    Label67->setText(number(s.batch_size));
    Label68->setText(s.worker_first_name + QStringLiteral("  ") + s.worker_surname);
    Label69->setText(number(s.shift));
    Label70->setText(number(s.scale_number));

    Label15->setText(number(s.statistics.cont_count));
    Label16->setText(shown_mean_net(s));
    Label22->setText(shown_mean_dev(s));
    Label17->setText(number(s.statistics.cont_under));
    Label18->setText(format_duration(s.elapsed));
    Label61->setText(format_grams(r.min_netto));
    Label62->setText(format_grams(r.max_netto));
    Label76->setText(format_corrections(r.plus_corrections, r.minus_corrections));

    Label52->setText(number(s.max_hourly_output));
    Label33->setText(format_count_of_total(s.samples[0].taken, s.samples[0].size));
    Label30->setText(number(s.samples[0].defects));
    Label35->setText(number(s.samples[0].reject_number));
    Label28->setText(format_count_of_total(s.samples[1].taken, s.samples[1].size));
    Label55->setText(number(s.samples[1].defects));
    Label56->setText(number(s.samples[1].reject_number));
    Label58->setText(format_grams(r.mean_limit));
    Label57->setText(format_grams(r.sample_std_dev));
    Label71->setText(format_grams(r.sample_mean));
}

void TProtokol::show_verdict() {
    const protocol_results& r = evaluation_.results;
    if (r.acceptance_ok) {
        Label60->setText(text::verdict_ok());
        set_colour(Label60, verdict_ok_colour);
        return;
    }
    Label60->setText(text::verdict_nok());
    set_colour(Label60, verdict_nok_colour);
    show_information(this, text::acceptance_error_caption(), r.result_text);
}

} // namespace quilm
