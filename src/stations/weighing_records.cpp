// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/weighing_records.h"

#include "db/data_modul.h"
#include "stations/formats.h"
#include "stations/spooled_store.h"
#include "stations/station_state.h"

#include <QDateTime>

#include <charconv>
#include <vector>

namespace quilm {
namespace {

const QString insert_weighing = QStringLiteral(
    "insert into vazeni (Cislo_vazeni, reference, Typ_vazeni, Netto, Brutto, Datum_cas, "
    "Prumer_vazeni, Odchylka_prumeru, Regulacni_zaznam) values (:cislo, :reference, :typ, "
    ":netto, :brutto, :datum_cas, :prumer, :odchylka, :regulace)");

// The rebuild reads the rows of a reference in the order they were stored and counts them one
// by one as they were counted when weighed: the sum of the net weights then equals the running
// sum bit for bit, which a sum of the database (added in its own order or precision) need not.
const QString session_row_columns = QStringLiteral("Typ_vazeni, Netto, Datum_cas");
const QString session_row_condition = QStringLiteral("reference=:reference");

std::int32_t weighings_before(const vaha& s) {
    switch (s.weigh_type) {
    case type_first_sample:
        return s.samples[0].taken;
    case type_second_sample:
        return s.samples[1].taken;
    default:
        return s.cont_count;
    }
}

// The current local time without seconds: rows are stored to the whole minute.
QDateTime this_minute() {
    const QDateTime now = QDateTime::currentDateTime();
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()));
}

// Counts one weighing of `type` into the session's counters; every type moves the extremes.
void count_weighing(vaha& s, std::int32_t type, double net) {
    if (s.min_net > net) {
        s.min_net = net;
    }
    if (s.max_net < net) {
        s.max_net = net;
    }
    const int under = is_under_t1(net, s.qn, s.pzo) ? 1 : 0;
    if (type == type_continuous) {
        ++s.cont_count;
        s.sum_net += net;
        s.cont_under += under;
        s.mean_net = s.sum_net / s.cont_count;
        s.mean_dev = s.mean_net - s.qn;
    } else if (type == type_first_sample || type == type_second_sample) {
        acceptance_sample& sample = sample_of_type(s, type);
        ++sample.taken;
        sample.defects += under;
    }
}

} // namespace

double round_to_cents(double value) {
    // Printed and read back with to_chars/from_chars, which ignore the process locale.
    char text[400];
    const auto printed =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    double rounded = value;
    std::from_chars(text, printed.ptr, rounded);
    return rounded;
}

weighing_row weighing_row_of(const vaha& s) {
    return weighing_row{
        .cislo_vazeni = weighings_before(s),
        .reference = s.reference,
        .typ_vazeni = s.weigh_type,
        .netto = round_to_cents(s.net),
        .brutto = round_to_cents(s.brutto),
        .datum_cas = this_minute(),
        .prumer_vazeni = round_to_cents(s.mean_net),
        .odchylka_prumeru = round_to_cents(s.mean_dev),
        .regulacni_zaznam = s.weigh_type == type_continuous ? s.regulation_mark : 0,
    };
}

void store_row(TData_modul& data, const weighing_row& row) {
    command_dataset& insert = data.ulozeni_hmotnosti;
    if (insert.sql() != insert_weighing) {
        insert.set_sql(insert_weighing);
    }
    insert.bind(QStringLiteral("cislo"), row.cislo_vazeni);
    insert.bind(QStringLiteral("reference"), row.reference);
    insert.bind(QStringLiteral("typ"), row.typ_vazeni);
    insert.bind(QStringLiteral("netto"), row.netto);
    insert.bind(QStringLiteral("brutto"), row.brutto);
    insert.bind(QStringLiteral("datum_cas"), row.datum_cas);
    insert.bind(QStringLiteral("prumer"), row.prumer_vazeni);
    insert.bind(QStringLiteral("odchylka"), row.odchylka_prumeru);
    insert.bind(QStringLiteral("regulace"), row.regulacni_zaznam);
    insert.execute();
}

void store_weighing(TData_modul& data, std::int32_t station_index) {
    store_or_spool(data, weighing_row_of(stations[station_index]));
}

void update_statistics(std::int32_t station_index) {
    vaha& s = stations[station_index];
    count_weighing(s, s.weigh_type, s.net);
    s.elapsed = now_as_days() - s.first_weighing_time;
}

void reload_statistics(TData_modul& data, std::int32_t station_index) {
    vaha& s = stations[station_index];
    query_dataset& rows = data.Dotazy_vypoctu_vazeni;
    rows.set_sql(data.stored_rows(session_row_columns, session_row_condition));
    rows.bind(QStringLiteral("reference"), s.reference);
    rows.open();
    std::vector<const weighing_row*> spooled;
    if (const weighing_spool* spool = data.spool()) {
        for (const weighing_row& row : spool->rows()) {
            if (row.reference == s.reference) {
                spooled.push_back(&row);
            }
        }
    }
    if (rows.record_count() == 0 && spooled.empty()) {
        s.first_weighing_time = now_as_days();
        return;
    }
    const int type_column = rows.column(QStringLiteral("Typ_vazeni"));
    const int net_column = rows.column(QStringLiteral("Netto"));
    rows.first();
    if (!rows.eof()) {
        s.first_weighing_time =
            days_from_date_time(rows.value(QStringLiteral("Datum_cas")).toDateTime());
        s.min_net = s.max_net = rows.value(net_column).toDouble();
    } else {
        s.first_weighing_time = days_from_date_time(spooled.front()->datum_cas);
        s.min_net = s.max_net = spooled.front()->netto;
    }
    s.cont_count = s.cont_under = 0;
    s.sum_net = 0;
    for (acceptance_sample& sample : s.samples) {
        sample.taken = sample.defects = 0;
    }
    // With no continuous row the mean and its deviation keep their values. The spooled rows
    // were taken after every stored one of the reference.
    for (; !rows.eof(); rows.next()) {
        count_weighing(s, rows.value(type_column).toInt(), rows.value(net_column).toDouble());
    }
    for (const weighing_row* row : spooled) {
        count_weighing(s, row->typ_vazeni, row->netto);
    }
    s.elapsed = now_as_days() - s.first_weighing_time;
}

QString format_datum_cas(double days) {
    const QDateTime moment = date_time_from_days(days);
    return QStringLiteral("%1-%2-%3 %4.%5")
        .arg(moment.date().year())
        .arg(moment.date().month())
        .arg(moment.date().day())
        .arg(moment.time().hour())
        .arg(moment.time().minute());
}

} // namespace quilm
