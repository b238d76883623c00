// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace quilm::testing {

// Declares slots that Qt Test finds and calls in declared order, initTestCase first; if that one
// fails, no test runs.
class central_server_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void weighings_of_an_outage_arrive_once_in_order();
    void start_during_an_outage_takes_only_a_reference_the_spool_does_not_know();
    void console_killed_during_an_outage_loses_nothing();
    void two_consoles_weigh_on_one_server_at_once();
    // Qt Test pairs this with the next slot by the _data suffix and runs that slot once per row.
    void a_commit_whose_answer_is_lost_stores_the_weighing_once_data();
    void a_commit_whose_answer_is_lost_stores_the_weighing_once();
    void a_stalled_path_holds_no_package();
    void events_and_a_start_of_an_outage_follow_it_in_order();
    void a_console_killed_while_it_forwards_a_backlog_loses_and_doubles_nothing();
};

} // namespace quilm::testing
