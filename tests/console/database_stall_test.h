// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace quilm::testing {

// Presses START against a server just restarted, a table kept locked and a file held open, and
// checks what is stored afterwards.
class database_stall_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void start_right_after_a_server_restart_starts_the_session();
    void a_continued_session_whose_rows_do_not_come_is_refused_in_czech();
    void start_while_another_program_writes_the_file_keeps_the_header_and_weighings();
};

} // namespace quilm::testing
