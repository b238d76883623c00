// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace quilm::testing {

// Declares end-to-end tests as private slots, which Qt Test finds through the meta-object and runs
// in the order they stand here, after initTestCase. A slot whose name ends in _data is not a test
// itself: it supplies the rows for the test named without that suffix.
class e2e_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void continuous_session_stores_and_answers_every_package_data();
    void continuous_session_stores_and_answers_every_package();
    void acceptance_first_sample_decides_or_calls_for_the_second_data();
    void acceptance_first_sample_decides_or_calls_for_the_second();
    void package_left_on_the_pan_at_start_is_not_weighed();
    void silent_terminal_is_reported_while_the_session_goes_on();
    void hung_up_port_reconnects_after_restart();
    void answer_overtakes_a_burst_of_routine_commands();
    void restarted_terminal_shows_its_texts_again_within_ten_seconds();
    void adapter_that_confirms_nothing_is_shown();
    void answered_weighings_in_the_spool_survive_a_kill();
};

} // namespace quilm::testing
