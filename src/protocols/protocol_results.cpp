// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/protocol_results.h"

#include "core/formats.h"

#include <ostream>

namespace quilm {

// Turns the statistics of a session into display texts and writes results and evaluations to a
// stream as text. The shown functions pass a figure of session.statistics to format_grams_or_none,
// so a session without continuous weighings shows no_value_text in place of a number.
QString shown_mean_net(const vaha& session) {
    return format_grams_or_none(session.statistics.mean_net());
}

QString shown_mean_dev(const vaha& session) {
    return format_grams_or_none(session.statistics.mean_dev(session.qn));
}

QString shown_min_net(const vaha& session) {
    return format_grams_or_none(session.statistics.min_net());
}

QString shown_max_net(const vaha& session) {
    return format_grams_or_none(session.statistics.max_net());
}

// Flags print as 1 or 0 and doubles with the precision the stream has. At the default six digits a
// day count of 45000.76 prints as 45000.8, so unequal results can print alike.
std::ostream& operator<<(std::ostream& out, const protocol_results& r) {
    return out << "{corrections +" << r.plus_corrections << " -" << r.minus_corrections
               << ", times " << r.first_time << ".." << r.last_time << ", s " << r.sample_std_dev
               << ", limit " << r.mean_limit << ", mean " << r.sample_mean << ", accepted_by_count "
               << r.accepted_by_count << ", second_sample_needed " << r.second_sample_needed
               << ", rejected_first " << r.rejected_first << ", rejected_second "
               << r.rejected_second << ", mean_ok " << r.mean_ok << ", acceptance_ok "
               << r.acceptance_ok << ", text \"" << r.result_text.toStdString() << "\"}";
}

std::ostream& operator<<(std::ostream& out, const protocol_evaluation& e) {
    return out << "{session " << e.evaluated_session << ", results " << e.results << ", records "
               << records_check_text(e.records).toStdString() << "}";
}

} // namespace quilm
