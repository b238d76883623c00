// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace quilm::testing {

// The key of the records' seals at start-up, what the console records in the event log, the
// program's identity, and that the key goes nowhere but into its own file.
class sealing_test : public QObject {
    Q_OBJECT
private slots:
    void start_up_with_the_key_data();
    void start_up_with_the_key();
    void a_session_is_sealed_and_recorded_and_the_key_stays_in_its_file();
    void a_change_to_a_stopped_session_is_told_data();
    void a_change_to_a_stopped_session_is_told();
    void about_shows_the_running_programs_identity();
};

} // namespace quilm::testing
