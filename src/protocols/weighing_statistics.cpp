// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/weighing_statistics.h"

#include "stations/legal_rules.h"

#include <algorithm>

namespace quilm {
namespace {

// Every result is counted from the rows again; the acceptance is decided after them.
void clear_figures(protocol_evaluation& evaluation) {
    vaha& session = evaluation.evaluated_session;
    session.statistics = {};
    session.elapsed = 0;
    for (acceptance_sample& sample : session.samples) {
        sample.taken = 0;
        sample.defects = 0;
    }
    evaluation.results = {};
}

// A continuous row moves the times and the corrections besides being counted.
void count_continuous(running_statistics& continuous, protocol_results& results,
                      const stored_weighing& row, under_limits under) {
    continuous.count(net_in_cents(row.net), under);
    results.last_time = std::max(results.last_time, row.time);
    results.first_time = std::min(results.first_time, row.time);
    if (row.regulation == 1) {
        ++results.plus_corrections;
    } else if (row.regulation == -1) {
        ++results.minus_corrections;
    }
}

} // namespace

void compute_weighing_statistics(protocol_evaluation& evaluation, const weighing_rows& rows) {
    vaha& session = evaluation.evaluated_session;
    protocol_results& results = evaluation.results;
    clear_figures(evaluation);
    if (rows.empty()) {
        return;
    }

    running_statistics continuous;
    // The very first row sets both times whatever its type; later only continuous rows move them.
    results.first_time = rows.front().time;
    results.last_time = rows.front().time;

    for (const stored_weighing& row : rows) {
        const under_limits under = under_limits_of(row.net, session.qn, session.pzo);
        if (row.type == type_continuous) {
            count_continuous(continuous, results, row, under);
        } else if (row.type == type_first_sample || row.type == type_second_sample) {
            sample_of_type(session, row.type).count(under.t1);
        } // other types take part in no figure
    }

    session.statistics = continuous;
    session.elapsed = results.last_time - results.first_time;
}

chart_area protocol_graph_range(const protocol_evaluation& evaluation) {
    const vaha& session = evaluation.evaluated_session;
    const running_statistics& figures = session.statistics;
    // The range always shows the Qn line, however far from it the packages lie.
    const double lowest = std::min(session.qn, figures.min_net().value_or(session.qn));
    const double highest = std::max(session.qn, figures.max_net().value_or(session.qn));
    return {0, static_cast<double>(figures.cont_count), 0.99 * lowest, 1.01 * highest};
}

} // namespace quilm
