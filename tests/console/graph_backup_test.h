// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace quilm::testing {

// Qt Test finds the cases through the meta-object and runs these private slots in declaration
// order, initTestCase once before the others; a case declared outside the slots section would
// compile but not run.
class graph_backup_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void graph_follows_stored_and_live_weighings();
    void graph_of_a_new_reference();
    void graph_and_buttons_follow_the_selection();
    void range_edits_move_the_graph();
    void backup_refused_while_weighing();
    void backup_written_when_stopped();
    void backup_failure_is_reported();
    void program_number_selects_the_scales();
    void standard_buttons_read_czech();
    void pickers_list_the_database();
    void menu_shows_the_other_windows();
};

} // namespace quilm::testing
