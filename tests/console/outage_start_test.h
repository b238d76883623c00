// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace quilm::testing {

// A Qt Test object whose slots each run as a test of their own, with init called before and
// cleanup called after each one, even when it failed.
class outage_start_test : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void a_new_session_starts_during_an_outage_and_is_stored_after_it();
    void a_reference_the_spool_knows_waits_for_the_server();
    void a_reference_taken_on_the_server_meanwhile_is_stored_under_a_new_one();
    void a_header_stored_before_the_break_is_not_stored_twice();
    void a_reader_reads_again_once_the_server_is_back();
};

} // namespace quilm::testing
