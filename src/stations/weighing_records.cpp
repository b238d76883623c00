// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/weighing_records.h"

#include "db/data_modul.h"
#include "stations/formats.h"
#include "stations/station_state.h"

#include <QDateTime>

#include <charconv>

namespace quilm {
namespace {

const QString insert_weighing = QStringLiteral(
    "insert into vazeni (Cislo_vazeni, reference, Typ_vazeni, Netto, Brutto, Datum_cas, "
    "Prumer_vazeni, Odchylka_prumeru, Regulacni_zaznam) values (:cislo, :reference, :typ, "
    ":netto, :brutto, :datum_cas, :prumer, :odchylka, :regulace)");

// The rebuild needs three columns of every row of the reference.
const QString select_session_rows =
    QStringLiteral("select Typ_vazeni, Netto, Datum_cas from vazeni where reference=:reference");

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
    rows.set_sql(select_session_rows + data.insertion_order());
    rows.bind(QStringLiteral("reference"), s.reference);
    rows.open();
    if (rows.record_count() == 0) {
        s.first_weighing_time = now_as_days();
        return;
    }
    const int type_column = rows.column(QStringLiteral("Typ_vazeni"));
    const int net_column = rows.column(QStringLiteral("Netto"));
    const int time_column = rows.column(QStringLiteral("Datum_cas"));
    const double limit = lower_limit(s);

    rows.first();
    s.first_weighing_time = days_from_date_time(rows.value(time_column).toDateTime());
    s.min_net = rows.value(net_column).toDouble();
    s.max_net = s.min_net;

    std::int32_t count = 0;
    std::int32_t under = 0;
    double sum = 0;
    acceptance_sample first{};
    acceptance_sample second{};
    for (; !rows.eof(); rows.next()) {
        const double net = rows.value(net_column).toDouble();
        if (s.min_net > net) {
            s.min_net = net;
        }
        if (s.max_net < net) {
            s.max_net = net;
        }
        switch (rows.value(type_column).toInt()) {
        case type_continuous:
            sum += net;
            ++count;
            if (net < limit) {
                ++under;
            }
            break;
        case type_first_sample:
            count_into_sample(first, net, limit);
            break;
        case type_second_sample:
            count_into_sample(second, net, limit);
            break;
        default:
            break;
        }
    }
    s.cont_count = count;
    s.samples[0].taken = first.taken;
    s.samples[1].taken = second.taken;
    s.sum_net = sum;
    if (count > 0) {
        s.mean_net = sum / count;
        s.mean_dev = s.mean_net - s.qn;
    }
    s.cont_under = under;
    s.samples[0].defects = first.defects;
    s.samples[1].defects = second.defects;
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
