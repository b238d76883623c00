// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/weighing_records.h"

#include "db/data_modul.h"
#include "db/reader_connection.h"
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
    count_weighing(s, s.weigh_type, s.net);
    s.elapsed = now_as_days() - s.first_weighing_time;
}

void reload_statistics(TData_modul& data, std::int32_t station_index) {
    query_dataset& rows = data.Dotazy_vypoctu_vazeni;
    rows.set_sql(data.stored_rows(session_row_columns, session_row_condition));
    rows.bind(QStringLiteral("reference"), stations[station_index].reference);
    rows.open();
    std::vector<rebuild_row> stored;
    stored.reserve(static_cast<std::size_t>(rows.record_count()));
    if (rows.record_count() > 0) {
        const int type_column = rows.column(QStringLiteral("Typ_vazeni"));
        const int net_column = rows.column(QStringLiteral("Netto"));
        // Only the first row's time counts.
        rows.first();
        const double first_time =
            days_from_date_time(rows.value(QStringLiteral("Datum_cas")).toDateTime());
        for (; !rows.eof(); rows.next()) {
            stored.push_back({.type = rows.value(type_column).toInt(),
                              .net = rows.value(net_column).toDouble(),
                              .time = stored.empty() ? first_time : 0});
        }
    }
    rebuild_statistics(stations[station_index], stored);
}

std::vector<rebuild_row> read_rebuild_rows(reader_connection& reader, const QString& reference,
                                           const cancel_flag& cancelled) {
    class collector final : public row_sink {
    public:
        explicit collector(std::vector<rebuild_row>& into)
            : into_(into) {}
        // In the order of session_row_columns; only the first row's time counts.
        void row(const row_view& row) override {
            into_.push_back({.type = static_cast<std::int32_t>(row.integer(0)),
                             .net = row.real(1),
                             .time = into_.empty() ? stored_time(row, 2) : 0});
        }

    private:
        std::vector<rebuild_row>& into_;
    };
    std::vector<rebuild_row> rows;
    collector collect(rows);
    reader.stream(reader.engine().stored_rows(session_row_columns, session_row_condition),
                  {{QStringLiteral("reference"), reference}}, collect, cancelled);
    return rows;
}

void rebuild_statistics(vaha& s, const std::vector<rebuild_row>& rows) {
    if (rows.empty()) {
        s.first_weighing_time = now_as_days();
        return;
    }
    s.first_weighing_time = rows.front().time;
    s.min_net = s.max_net = rows.front().net;
    s.cont_count = s.cont_under = 0;
    s.sum_net = 0;
    for (acceptance_sample& sample : s.samples) {
        sample.taken = sample.defects = 0;
    }
    // With no continuous row the mean and its deviation keep their values.
    for (const rebuild_row& row : rows) {
        count_weighing(s, row.type, row.net);
    }
    s.elapsed = now_as_days() - s.first_weighing_time;
}

void take_statistics(vaha& to, const vaha& from) {
    to.first_weighing_time = from.first_weighing_time;
    to.min_net = from.min_net;
    to.max_net = from.max_net;
    to.cont_count = from.cont_count;
    to.cont_under = from.cont_under;
    to.sum_net = from.sum_net;
    to.mean_net = from.mean_net;
    to.mean_dev = from.mean_dev;
    to.elapsed = from.elapsed;
    for (std::size_t i = 0; i < to.samples.size(); ++i) {
        to.samples[i].taken = from.samples[i].taken;
        to.samples[i].defects = from.samples[i].defects;
    }
}

double stored_time(const row_view& row, int column) {
    if (const auto text = row.raw_text(column)) {
        if (const auto days = days_from_date_text(*text)) {
            return *days;
        }
    }
    return days_from_date_time(row.value(column).toDateTime());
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
