// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace quilm::testing {

// A Qt Test object: each private slot runs as a test, initTestCase runs once before the others,
// and a slot with a _data twin runs once per row.
class operator_keys_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void closing_while_sessions_run_data();
    void closing_while_sessions_run();
    void closing_logs_every_session_it_stops();
    void konec_closes_the_window();
    void keys_select_scales_start_and_open_protocols();
    void tab_follows_the_panel();
    void hint_only_without_scales_data();
    void hint_only_without_scales();
};

} // namespace quilm::testing
