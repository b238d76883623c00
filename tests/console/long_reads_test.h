// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace quilm::testing {

// Long sessions read in workers while the stations weigh.
class long_reads_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void continued_session_runs_with_its_figures_and_loses_no_message();
    void weighing_type_change_counts_the_packages_weighed_while_it_reads();
    void graph_read_draws_the_live_weighings_after_the_stored_ones();
    void long_protocols_evaluation_during_weighing_loses_nothing();
    void a_window_destroyed_while_it_reads_stops_its_reader_first_data();
    void a_window_destroyed_while_it_reads_stops_its_reader_first();
};

} // namespace quilm::testing
