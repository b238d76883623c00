// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace quilm::testing {

// Lists the checks of scale selection, sessions and panel as private slots, which Qt Test finds
// and runs in the order declared, after initTestCase. A slot ending in _data fills the table for
// its namesake, which then runs once per row.
class session_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void selecting_a_scale_data();
    void selecting_a_scale();
    void button_without_station_hides_the_panel();
    void start_refused_data();
    void start_refused();
    void start_of_a_new_reference_stores_its_header();
    void continued_reference_takes_its_header();
    void typed_shift_is_stored_as_shift_0();
    void database_error_stops_the_start();
    void stop_asks_first();
    void panel_figures();
    void reference_proposal_data();
    void reference_proposal();
    void reference_button_proposes_a_free_reference();
    void panel_shows_the_rules_for_prepackages();
    void weighing_type_buttons_rebuild_the_counters();
};

} // namespace quilm::testing
