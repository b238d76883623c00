// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/weighing_records.h"

#include "db/data_modul.h"
#include "stations/formats.h"
#include "stations/vaha.h"

#include <QDateTime>

#include <charconv>
#include <vector>

namespace quilm {
namespace {

const QString insert_weighing = QStringLiteral(
    "insert into vazeni (Cislo_vazeni, reference, Typ_vazeni, Netto, Brutto, Datum_cas, "
    "Prumer_vazeni, Odchylka_prumeru, Regulacni_zaznam) values (:cislo, :reference, :typ, "
    ":netto, :brutto, :datum_cas, :prumer, :odchylka, :regulace)");

// The rebuild sums a session up in the database: one row per weighing type and stored net weight,
// with the number of its weighings, read from the index on (reference, Typ_vazeni, Netto) without
// visiting the table. Each distinct net is judged against T1 once, by the rule the live station
// uses, and the nets are added as whole hundredths: the figures are those counted while the
// session was weighed, in whatever order the database groups the rows.
const QString select_session_totals = QStringLiteral(
    "select Typ_vazeni, Netto, count(*) as pocet from vazeni where reference=:reference "
    "group by Typ_vazeni, Netto");

// Weighings of one type with one net weight.
struct stored_nets {
    std::int32_t type = 0;
    double net = 0;
    std::int32_t count = 0;
};

std::int32_t weighings_before(const vaha& s) {
    switch (s.weigh_type) {
    case type_first_sample:
        return s.samples[0].taken;
    case type_second_sample:
        return s.samples[1].taken;
    default:
        return s.statistics.cont_count;
    }
}

// The current local time without seconds: rows are stored to the whole minute.
QDateTime this_minute() {
    const QDateTime now = QDateTime::currentDateTime();
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()));
}

// Counts `times` weighings of `type` with this net into the session's figures: continuous ones
// into the running statistics, acceptance ones into their sample. Every type moves the extremes.
void count_weighing(vaha& s, std::int32_t type, double net, std::int32_t times = 1) {
    s.statistics.widen(net);
    const bool under = is_under_t1(net, s.qn, s.pzo);
    if (type == type_continuous) {
        s.statistics.count(net_in_cents(net), under, times);
    } else if (type == type_first_sample || type == type_second_sample) {
        sample_of_type(s, type).count(under, times);
    }
}

std::vector<stored_nets> read_session_totals(TData_modul& data, const QString& reference) {
    query_dataset& rows = data.Dotazy_vypoctu_vazeni;
    rows.set_sql(select_session_totals);
    rows.bind(QStringLiteral("reference"), reference);
    rows.open();
    const int type = rows.column(QStringLiteral("Typ_vazeni"));
    const int net = rows.column(QStringLiteral("Netto"));
    const int count = rows.column(QStringLiteral("pocet"));
    std::vector<stored_nets> totals;
    totals.reserve(static_cast<std::size_t>(rows.record_count()));
    for (rows.first(); !rows.eof(); rows.next()) {
        totals.push_back(
            {rows.value(type).toInt(), rows.value(net).toDouble(), rows.value(count).toInt()});
    }
    return totals;
}

// Datum_cas of the first row stored under the reference; now when the database names none.
double first_stored_time(TData_modul& data, const QString& reference) {
    query_dataset& rows = data.Dotazy_vypoctu_vazeni;
    rows.set_sql(data.first_stored_time());
    rows.bind(QStringLiteral("reference"), reference);
    rows.open();
    rows.first();
    return rows.eof() ? now_as_days()
                      : days_from_date_time(rows.value(QStringLiteral("Datum_cas")).toDateTime());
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

void store_weighing(TData_modul& data, const vaha& s) {
    command_dataset& insert = data.ulozeni_hmotnosti;
    if (insert.sql() != insert_weighing) {
        insert.set_sql(insert_weighing);
    }
    insert.bind(QStringLiteral("cislo"), weighings_before(s));
    insert.bind(QStringLiteral("reference"), s.reference);
    insert.bind(QStringLiteral("typ"), s.weigh_type);
    insert.bind(QStringLiteral("netto"), round_to_cents(s.net));
    insert.bind(QStringLiteral("brutto"), round_to_cents(s.brutto));
    insert.bind(QStringLiteral("datum_cas"), this_minute());
    insert.bind(QStringLiteral("prumer"), round_to_cents(s.statistics.mean_net));
    insert.bind(QStringLiteral("odchylka"), round_to_cents(s.statistics.mean_dev));
    insert.bind(QStringLiteral("regulace"),
                s.weigh_type == type_continuous ? s.regulation_mark : 0);
    insert.execute();
}

void update_statistics(vaha& s) {
    count_weighing(s, s.weigh_type, s.net);
    s.statistics.settle_mean(s.qn);
    s.elapsed = now_as_days() - s.first_weighing_time;
}

void reload_statistics(TData_modul& data, vaha& s) {
    const std::vector<stored_nets> totals = read_session_totals(data, s.reference);
    if (totals.empty()) {
        s.first_weighing_time = now_as_days();
        return;
    }
    s.first_weighing_time = first_stored_time(data, s.reference);
    // Counted again from nothing; with no continuous row the mean keeps its value.
    s.statistics = {.mean_net = s.statistics.mean_net, .mean_dev = s.statistics.mean_dev};
    s.statistics.start_extremes_at(totals.front().net);
    for (acceptance_sample& sample : s.samples) {
        sample.taken = sample.defects = 0;
    }
    for (const stored_nets& nets : totals) {
        count_weighing(s, nets.type, nets.net, nets.count);
    }
    s.statistics.settle_mean(s.qn);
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
