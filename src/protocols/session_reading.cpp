// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/session_reading.h"

#include "db/database_error.h"
#include "db/reader_connection.h"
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

// Column positions in the statement: the order of evaluated_columns.
enum column : int { type_column, net_column, time_column, regulation_column, mean_column };

class weighing_collector final : public row_sink {
public:
    explicit weighing_collector(weighing_rows& into)
        : into_(into) {}

    void row(const row_view& row) override {
        into_.push_back({.type = static_cast<std::int32_t>(row.integer(type_column)),
                         .net = row.real(net_column),
                         .time = stored_time(row, time_column),
                         .regulation = static_cast<std::int32_t>(row.integer(regulation_column)),
                         .running_mean = row.real(mean_column)});
    }

private:
    weighing_rows& into_;
};

// A value of the first row of a result by its column's name, matched without regard to case.
QVariant first_row_value(const result_rows& result, const QString& column) {
    for (qsizetype i = 0; i < result.names.size(); ++i) {
        if (result.names[i].compare(column, Qt::CaseInsensitive) == 0) {
            return result.cells.at(static_cast<std::size_t>(i));
        }
    }
    throw database_error(context::tr("Výsledek dotazu nemá sloupec %1.").arg(column));
}

} // namespace

session_reading read_session(reader_connection& reader, const protocol_evaluation& loaded,
                             const cancel_flag& cancelled) {
    session_reading reading{.evaluation = loaded, .rows = {}, .trend = {}};
    const QString sql = reader.engine().stored_rows(QLatin1String(evaluated_columns),
                                                    QStringLiteral("reference = :reference"));
    weighing_collector collect(reading.rows);
    reader.stream(sql, {{QStringLiteral(":reference"), loaded.evaluated_session.reference}},
                  collect, cancelled);
    compute_weighing_statistics(reading.evaluation, reading.rows);
    evaluate_acceptance(reading.evaluation, reading.rows);
    const vaha& s = reading.evaluation.evaluated_session;
    reading.trend = make_protocol_trend(s.qn, s.statistics.mean_net, reading.rows);
    return reading;
}

std::optional<session_reading> evaluate_stored_session(reader_connection& reader,
                                                       const QString& reference,
                                                       const cancel_flag& cancelled) {
    const result_rows header =
        reader.read_all(session_header_sql, {{QStringLiteral(":reference"), reference}}, cancelled);
    if (header.cells.empty()) {
        return std::nullopt;
    }
    protocol_evaluation loaded;
    load_session_header(loaded.evaluated_session, [&header](const QString& column) {
        return first_row_value(header, column);
    });
    return read_session(reader, loaded, cancelled);
}

} // namespace quilm
