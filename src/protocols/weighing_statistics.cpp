// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/weighing_statistics.h"

#include <algorithm>

namespace quilm {
namespace {

// Counts of one acceptance sample.
struct sample_count {
    std::int32_t taken = 0;
    std::int32_t defects = 0;
};

void clear_figures(protocol_evaluation& evaluation) {
    vaha& session = evaluation.evaluated_session;
    protocol_results& results = evaluation.results;
    session.cont_count = 0;
    session.cont_under = 0;
    session.mean_net = 0;
    session.mean_dev = 0;
    session.elapsed = 0;
    for (acceptance_sample& sample : session.samples) {
        sample.taken = 0;
        sample.defects = 0;
    }
    results.min_netto = 0;
    results.max_netto = 0;
    results.plus_corrections = 0;
    results.minus_corrections = 0;
    results.first_time = 0;
    results.last_time = 0;
}

} // namespace

void compute_weighing_statistics(protocol_evaluation& evaluation, const weighing_rows& rows) {
    vaha& session = evaluation.evaluated_session;
    protocol_results& results = evaluation.results;
    clear_figures(evaluation);
    if (rows.empty()) {
        return;
    }

    double sum = 0;
    std::int32_t count = 0;
    std::int32_t under = 0;
    double lowest = session.qn;
    double highest = session.qn;
    sample_count first;
    sample_count second;

    // The very first row sets both times whatever its type; later only continuous rows move them.
    results.first_time = rows.front().time;
    results.last_time = rows.front().time;

    for (const stored_weighing& row : rows) {
        const bool below = is_under_t1(row.net, session.qn, session.pzo);
        switch (row.type) {
        case type_continuous:
            sum += row.net;
            under += below ? 1 : 0;
            highest = std::max(highest, row.net);
            lowest = std::min(lowest, row.net);
            results.last_time = std::max(results.last_time, row.time);
            results.first_time = std::min(results.first_time, row.time);
            if (row.regulation == 1) {
                ++results.plus_corrections;
            } else if (row.regulation == -1) {
                ++results.minus_corrections;
            }
            ++count;
            break;
        case type_first_sample:
            ++first.taken;
            first.defects += below ? 1 : 0;
            break;
        case type_second_sample:
            ++second.taken;
            second.defects += below ? 1 : 0;
            break;
        default:
            break; // other types take part in no figure
        }
    }

    results.min_netto = lowest;
    results.max_netto = highest;
    session.cont_count = count;
    session.samples[0].taken = first.taken;
    session.samples[1].taken = second.taken;
    if (count > 0) {
        session.mean_net = sum / count;
        session.mean_dev = session.mean_net - session.qn;
    }
    session.cont_under = under;
    session.samples[0].defects = first.defects;
    session.samples[1].defects = second.defects;
    session.elapsed = results.last_time - results.first_time;
}

chart_area protocol_graph_range(const protocol_evaluation& evaluation) {
    return {0, static_cast<double>(evaluation.evaluated_session.cont_count),
            0.99 * evaluation.results.min_netto, 1.01 * evaluation.results.max_netto};
}

} // namespace quilm
