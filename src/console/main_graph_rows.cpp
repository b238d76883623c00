// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/main_graph_rows.h"

#include "db/reader_connection.h"

#include <algorithm>

namespace quilm {
namespace {

// Appends straight into the caller's rows, held by reference, so they must outlive the stream
// call.
class graph_collector final : public row_sink {
public:
    explicit graph_collector(main_graph_rows& into)
        : into_(into) {}

    void row(const row_view& row) override {
        // Taken before either append, so both curves share one x per row: 0 for the first, 1 for
        // the second.
        const auto x = static_cast<double>(into_.net.size());
        const double net = row.real(0);
        into_.highest = std::max(into_.highest, net);
        into_.lowest = std::min(into_.lowest, net);
        into_.net.emplace_back(x, net);
        into_.mean.emplace_back(x, row.real(1));
    }

private:
    main_graph_rows& into_;
};

} // namespace

main_graph_rows read_main_graph(reader_connection& reader, const QString& reference, double qn,
                                const cancel_flag& cancelled) {
    // Starting both extremes at qn keeps them finite with no rows; with qn 500 and nets 498 and
    // 497, highest stays 500.
    main_graph_rows rows{.net = {}, .mean = {}, .lowest = qn, .highest = qn};
    graph_collector collect(rows);
    // The column order here must match the indexes 0 and 1 that the collector reads.
    reader.stream(reader.engine().stored_rows(QStringLiteral("Netto, Prumer_vazeni"),
                                              QStringLiteral("reference=:reference and "
                                                             "Typ_vazeni=0")),
                  {{QStringLiteral("reference"), reference}}, collect, cancelled);
    return rows;
}

} // namespace quilm
