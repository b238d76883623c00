// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/weighing_records.h"

#include "core/decimal_units.h"
#include "core/formats.h"
#include "db/data_modul.h"
#include "db/reader_connection.h"
#include "db/seal_text.h"
#include "stations/legal_rules.h"
#include "stations/spooled_store.h"
#include "stations/vaha.h"

#include <QDateTime>

#include <algorithm>
#include <charconv>
#include <mutex>
#include <vector>

namespace quilm {
namespace {

// Placeholders named after their columns: the same values are sealed by column name.
const QString insert_weighing = QStringLiteral(
    "insert into vazeni (Cislo_vazeni, reference, Typ_vazeni, Netto, Brutto, Datum_cas, "
    "Prumer_vazeni, Odchylka_prumeru, Regulacni_zaznam) values (:Cislo_vazeni, :reference, "
    ":Typ_vazeni, :Netto, :Brutto, :Datum_cas, :Prumer_vazeni, :Odchylka_prumeru, "
    ":Regulacni_zaznam)");

// The rebuild sums a session up in the database: one row per weighing type and stored net weight,
// with the number of its weighings, read from the index on (reference, Typ_vazeni, Netto) without
// visiting the table. Each distinct net is judged against T1 once, by the rule the live station
// uses, and the nets are added as whole hundredths: the figures are those counted while the
// session was weighed, in whatever order the database groups the rows.
const QString select_session_totals = QStringLiteral(
    "select Typ_vazeni, Netto, count(*) as pocet from vazeni where reference=:reference "
    "group by Typ_vazeni, Netto");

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
// into the running statistics, acceptance ones into their sample only.
void count_weighing(vaha& s, std::int32_t type, double net, std::int32_t times = 1) {
    const under_limits under = under_limits_of(net, s.qn, s.pzo);
    if (type == type_continuous) {
        s.statistics.count(net_in_cents(net), under, times);
    } else if (type == type_first_sample || type == type_second_sample) {
        sample_of_type(s, type).count(under.t1, times);
    }
}

std::vector<stored_nets> read_stored_nets(TData_modul& data, const QString& reference) {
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
    return rows.eof()
               ? now_as_days()
               : stored_days(rows.value(QStringLiteral("Datum_cas"))).value_or(now_as_days());
}

} // namespace

weighing_row weighing_row_of(const vaha& s) {
    return weighing_row{
        .cislo_vazeni = weighings_before(s),
        .reference = s.reference,
        .typ_vazeni = s.weigh_type,
        .netto = round_to_cents(s.net),
        .brutto = round_to_cents(s.brutto),
        .datum_cas = this_minute(),
        // Before the first continuous weighing the row holds Qn and no deviation, as every row
        // stored so far does.
        .prumer_vazeni = round_to_cents(s.statistics.mean_net().value_or(s.qn)),
        .odchylka_prumeru = round_to_cents(s.statistics.mean_dev(s.qn).value_or(0)),
        .regulacni_zaznam = s.weigh_type == type_continuous ? s.regulation_mark : 0,
    };
}

void store_rows(TData_modul& data, const std::vector<weighing_row>& rows) {
    // The rows and their seals are stored together or not at all.
    sealed_write write(data.seals());
    command_dataset& insert = data.ulozeni_hmotnosti;
    if (insert.sql() != insert_weighing) {
        insert.set_sql(insert_weighing);
    }
    for (const weighing_row& row : rows) {
        for (const auto& [column, value] : weighing_values(row)) {
            insert.bind(column, value);
        }
        insert.execute();
        write.seal(row);
    }
    write.commit();
}

void store_weighing(TData_modul& data, const vaha& s) {
    weighing_row row = weighing_row_of(s);
    // Sealed as it is taken, so that a weighing the database refuses waits in the spool under
    // its seal; it follows the last weighing of its session waiting there, if any.
    const weighing_spool* spool = data.spool();
    const std::optional<weighing_row> spooled =
        spool != nullptr ? spool->last_row_of(row.reference) : std::nullopt;
    // A server known to be out of reach is not asked where the chain ends, nor is the database
    // while a writer stores: the writer seals the row then, in its chain.
    data.seals().seal_taken(row, spooled ? &*spooled : nullptr,
                            !data.server_unreachable() && !data.journal_first());
    store_or_spool(data, row);
    data.seals().taken(row);
}

void update_statistics(vaha& s) {
    count_weighing(s, s.weigh_type, s.net);
    s.elapsed = now_as_days() - s.first_weighing_time;
}

void reload_statistics(TData_modul& data, vaha& s) {
    const weighing_spool* spool = data.spool();
    // No row moves from the spool into the database while both are counted.
    std::unique_lock<std::mutex> moving;
    if (spool != nullptr)
        moving = std::unique_lock(spool->moving());
    // A session started while the server cannot be reached is new: it has nothing stored there.
    session_totals totals{.nets = data.server_unreachable() ? std::vector<stored_nets>{}
                                                            : read_stored_nets(data, s.reference),
                          .first_time = 0};
    if (!totals.nets.empty()) {
        totals.first_time = first_stored_time(data, s.reference);
    }
    // The spooled rows of the reference were taken after every stored one.
    if (spool != nullptr) {
        for (const weighing_row& row : spool->rows()) {
            if (row.reference == s.reference) {
                if (totals.nets.empty()) {
                    totals.first_time = days_from_date_time(row.datum_cas);
                }
                totals.nets.push_back({row.typ_vazeni, row.netto, 1});
            }
        }
    }
    count_session_totals(s, totals);
}

bool spool_holds(const TData_modul& data, const QString& reference) {
    const weighing_spool* spool = data.spool();
    if (!spool) {
        return false;
    }
    const auto& rows = spool->rows();
    return std::any_of(rows.begin(), rows.end(),
                       [&](const weighing_row& row) { return row.reference == reference; });
}

session_totals read_session_totals(reader_connection& reader, const QString& reference,
                                   const cancel_flag& cancelled) {
    class collector final : public row_sink {
    public:
        explicit collector(session_totals& into)
            : into_(into) {}
        void row(const row_view& row) override {
            into_.nets.push_back({.type = static_cast<std::int32_t>(row.integer(0)),
                                  .net = row.real(1),
                                  .count = static_cast<std::int32_t>(row.integer(2))});
        }

    private:
        session_totals& into_;
    };
    class first_time final : public row_sink {
    public:
        explicit first_time(session_totals& into)
            : into_(into) {}
        void row(const row_view& row) override {
            into_.first_time = stored_time(row, 0).value_or(now_as_days());
        }

    private:
        session_totals& into_;
    };
    session_totals totals;
    const bound_values reference_value{{QStringLiteral("reference"), reference}};
    collector nets(totals);
    reader.stream(select_session_totals, reference_value, nets, cancelled);
    if (!totals.nets.empty()) {
        first_time time(totals);
        reader.stream(reader.engine().first_stored_time(), reference_value, time, cancelled);
    }
    return totals;
}

void count_session_totals(vaha& s, const session_totals& totals) {
    if (totals.nets.empty()) {
        s.first_weighing_time = now_as_days();
        return;
    }
    s.first_weighing_time = totals.first_time;
    // Counted again from nothing.
    s.statistics = {};
    for (acceptance_sample& sample : s.samples) {
        sample.taken = sample.defects = 0;
    }
    for (const stored_nets& nets : totals.nets) {
        count_weighing(s, nets.type, nets.net, nets.count);
    }
    s.elapsed = now_as_days() - s.first_weighing_time;
}

void take_statistics(vaha& to, const vaha& from) {
    to.statistics = from.statistics;
    to.first_weighing_time = from.first_weighing_time;
    to.elapsed = from.elapsed;
    for (std::size_t i = 0; i < to.samples.size(); ++i) {
        to.samples[i].taken = from.samples[i].taken;
        to.samples[i].defects = from.samples[i].defects;
    }
}

std::optional<double> stored_time(const row_view& row, int column) {
    return stored_days(row, column);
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
