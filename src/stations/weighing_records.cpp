// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/weighing_records.h"

#include "db/data_modul.h"
#include "stations/formats.h"
#include "stations/station_state.h"

#include <QDateTime>

#include <algorithm>
#include <charconv>

namespace quilm {
namespace {

const QString insert_weighing = QStringLiteral(
    "insert into vazeni (Cislo_vazeni, reference, Typ_vazeni, Netto, Brutto, Datum_cas, "
    "Prumer_vazeni, Odchylka_prumeru, Regulacni_zaznam) values (:cislo, :reference, :typ, "
    ":netto, :brutto, :datum_cas, :prumer, :odchylka, :regulace)");

// The rebuild sums up the rows of a reference per weighing type in the database, which reads
// them once without handing each row over, and takes the time of the first stored row.
const QString select_session_totals = QStringLiteral(
    "select Typ_vazeni, count(*) as pocet, sum(Netto) as soucet, "
    "sum(case when Netto < :lower_limit then 1 else 0 end) as pod, min(Netto) as nejmensi, "
    "max(Netto) as nejvetsi from vazeni where reference=:reference group by Typ_vazeni");

struct type_totals {
    std::int32_t count = 0;
    std::int32_t under = 0;
    double sum = 0;
};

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

void count_into_sample(acceptance_sample& sample, double net, double limit) {
    if (net < limit) {
        ++sample.defects;
    }
    ++sample.taken;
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

void store_weighing(TData_modul& data, std::int32_t station_index) {
    const vaha& s = stations[station_index];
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
    insert.bind(QStringLiteral("prumer"), round_to_cents(s.mean_net));
    insert.bind(QStringLiteral("odchylka"), round_to_cents(s.mean_dev));
    insert.bind(QStringLiteral("regulace"),
                s.weigh_type == type_continuous ? s.regulation_mark : 0);
    insert.execute();
}

void update_statistics(std::int32_t station_index) {
    vaha& s = stations[station_index];
    const double limit = lower_limit(s);
    if (s.min_net > s.net) {
        s.min_net = s.net;
    }
    if (s.max_net < s.net) {
        s.max_net = s.net;
    }
    if (s.weigh_type == type_continuous) {
        ++s.cont_count;
        s.sum_net += s.net;
        if (s.net < limit) {
            ++s.cont_under;
        }
        s.mean_net = s.sum_net / s.cont_count;
        s.mean_dev = s.mean_net - s.qn;
    } else if (s.weigh_type == type_first_sample) {
        count_into_sample(s.samples[0], s.net, limit);
    } else if (s.weigh_type == type_second_sample) {
        count_into_sample(s.samples[1], s.net, limit);
    }
    s.elapsed = now_as_days() - s.first_weighing_time;
}

void reload_statistics(TData_modul& data, std::int32_t station_index) {
    vaha& s = stations[station_index];
    query_dataset& rows = data.Dotazy_vypoctu_vazeni;
    rows.set_sql(select_session_totals);
    rows.bind(QStringLiteral("lower_limit"), lower_limit(s));
    rows.bind(QStringLiteral("reference"), s.reference);
    rows.open();
    if (rows.record_count() == 0) {
        s.first_weighing_time = now_as_days();
        return;
    }
    type_totals totals[3];
    rows.first();
    double min_net = rows.value(QStringLiteral("nejmensi")).toDouble();
    double max_net = rows.value(QStringLiteral("nejvetsi")).toDouble();
    for (; !rows.eof(); rows.next()) {
        min_net = std::min(min_net, rows.value(QStringLiteral("nejmensi")).toDouble());
        max_net = std::max(max_net, rows.value(QStringLiteral("nejvetsi")).toDouble());
        const int type = rows.value(QStringLiteral("Typ_vazeni")).toInt();
        if (type >= type_continuous && type <= type_second_sample) {
            totals[type] = {.count = rows.value(QStringLiteral("pocet")).toInt(),
                            .under = rows.value(QStringLiteral("pod")).toInt(),
                            .sum = rows.value(QStringLiteral("soucet")).toDouble()};
        }
    }

    rows.set_sql(data.first_stored_time());
    rows.bind(QStringLiteral("reference"), s.reference);
    rows.open();
    rows.first();
    s.first_weighing_time =
        days_from_date_time(rows.value(QStringLiteral("Datum_cas")).toDateTime());

    s.min_net = min_net;
    s.max_net = max_net;
    const type_totals& continuous = totals[type_continuous];
    s.cont_count = continuous.count;
    s.samples[0].taken = totals[type_first_sample].count;
    s.samples[1].taken = totals[type_second_sample].count;
    s.sum_net = continuous.sum;
    if (continuous.count > 0) {
        s.mean_net = continuous.sum / continuous.count;
        s.mean_dev = s.mean_net - s.qn;
    }
    s.cont_under = continuous.under;
    s.samples[0].defects = totals[type_first_sample].under;
    s.samples[1].defects = totals[type_second_sample].under;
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
