// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/session_reading.h"

#include "db/database_error.h"
#include "db/reader_connection.h"
#include "db/session_check.h"
#include "protocols/acceptance_evaluation.h"
#include "protocols/session_header.h"
#include "protocols/weighing_statistics.h"
#include "stations/weighing_records.h"

#include <QCoreApplication>

namespace quilm {

namespace {

// The texts are looked up, and extracted by lupdate, under this name.
struct context {
    Q_DECLARE_TR_FUNCTIONS(protocols)
};

} // namespace
namespace {

// Where the evaluation's columns stand in a result.
struct column_positions {
    // Zero-based positions in a row. They let one collector read both the short five-column result
    // and the full row of the seal check; a change in either column order must be matched in its
    // table below.
    int type, net, time, regulation, mean;
};
// The order of evaluated_columns.
constexpr column_positions evaluated_positions{0, 1, 2, 3, 4};
// The order of every column of vazeni, as a check of the seals reads them (weighing_columns).
constexpr column_positions sealed_positions{2, 3, 5, 8, 6};

class weighing_collector final : public row_sink {
public:
    weighing_collector(weighing_rows& into, column_positions at)
        : into_(into)
        , at_(at) {}

    void row(const row_view& row) override {
        const std::optional<double> time = stored_time(row, at_.time);
        into_.push_back({.type = static_cast<std::int32_t>(row.integer(at_.type)),
                         .net = row.real(at_.net),
                         .time = time.value_or(last_time_),
                         .regulation = static_cast<std::int32_t>(row.integer(at_.regulation)),
                         .running_mean = row.real(at_.mean)});
        // A row whose date is no date (its seal tells it was changed) stands at the time of the
        // row before it, those before the first readable date at that date: never at day zero.
        if (time) {
            for (; undated_ > 0; --undated_) {
                into_[into_.size() - 1 - undated_].time = *time;
            }
            last_time_ = *time;
            dated_ = true;
        } else if (!dated_) {
            ++undated_;
        }
    }

private:
    weighing_rows& into_;
    column_positions at_;
    double last_time_ = 0;
    bool dated_ = false;      // whether a row with a readable date was read
    std::size_t undated_ = 0; // rows before it
};

// A value of the first row of a result by its column's name, matched without regard to case.
QVariant first_row_value(const result_rows& result, const QString& column) {
    // The first row's cells stand at the start of the cell list, so the index of a name is also
    // the index of its cell. The caller must make sure that there is a row. If two columns share a
    // name, the first one wins.
    for (qsizetype i = 0; i < result.names.size(); ++i) {
        if (result.names[i].compare(column, Qt::CaseInsensitive) == 0) {
            return result.cells.at(static_cast<std::size_t>(i));
        }
    }
    throw database_error(context::tr("Výsledek dotazu nemá sloupec %1.").arg(column));
}

// The figures, the verdict and the graph of the rows read.
session_reading evaluated(const protocol_evaluation& loaded, weighing_rows rows) {
    session_reading reading{.evaluation = loaded, .rows = std::move(rows), .trend = {}};
    compute_weighing_statistics(reading.evaluation, reading.rows);
    evaluate_acceptance(reading.evaluation, reading.rows);
    const vaha& s = reading.evaluation.evaluated_session;
    reading.trend = make_protocol_trend(s.qn, s.statistics.mean_net().value_or(s.qn), reading.rows);
    return reading;
}

} // namespace

session_reading read_session(reader_connection& reader, const protocol_evaluation& loaded,
                             const cancel_flag& cancelled) {
    // The column list must keep the order of evaluated_positions, as the collector goes by
    // position and not by name.
    const QString sql = reader.engine().stored_rows(QLatin1String(evaluated_columns),
                                                    QStringLiteral("reference = :reference"));
    weighing_rows rows;
    weighing_collector collect(rows, evaluated_positions);
    reader.stream(sql, {{QStringLiteral(":reference"), loaded.evaluated_session.reference}},
                  collect, cancelled);
    return evaluated(loaded, std::move(rows));
}

session_reading read_and_check_session(reader_connection& reader, const protocol_evaluation& loaded,
                                       const seal_key* key, const cancel_flag& cancelled) {
    // Without a key no seal is checked, but the state is still set to done, with no_key as the
    // verdict, so that the result does not look like a check still to come.
    if (key == nullptr) {
        session_reading reading = read_session(reader, loaded, cancelled);
        reading.evaluation.records.state = records_check::status::done;
        reading.evaluation.records.verdict.state = chain_state::no_key;
        return reading;
    }
    weighing_rows rows;
    weighing_collector collect(rows, sealed_positions);
    records_check records;
    // The check passes the rows it reads on to the collector, so rows is filled by the time it
    // returns. The verdict does not decide whether the evaluation follows: figures are made for a
    // session with any verdict.
    records.verdict =
        check_session(reader, key, loaded.evaluated_session.reference, cancelled, &collect);
    records.state = records_check::status::done;
    session_reading reading = evaluated(loaded, std::move(rows));
    // This comes after evaluated(), whose result starts as a copy of the loaded evaluation and
    // would otherwise keep the records state of that copy.
    reading.evaluation.records = std::move(records);
    return reading;
}

std::optional<session_reading> evaluate_stored_session(reader_connection& reader,
                                                       const QString& reference,
                                                       const seal_key* key,
                                                       const cancel_flag& cancelled) {
    const result_rows header =
        reader.read_all(session_header_sql, {{QStringLiteral(":reference"), reference}}, cancelled);
    // A missing header is an ordinary answer and gives nothing; a failed read throws instead.
    if (header.cells.empty()) {
        return std::nullopt;
    }
    protocol_evaluation loaded;
    // The lambda refers to the local header result, which is enough because load_session_header
    // uses it only during the call. A bad header value throws here, before any weighing is read.
    load_session_header(loaded.evaluated_session, [&header](const QString& column) {
        return first_row_value(header, column);
    });
    return read_and_check_session(reader, loaded, key, cancelled);
}

} // namespace quilm
