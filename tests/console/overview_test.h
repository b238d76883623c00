// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace quilm::testing {

// Drives a simulated weighing line and compares the station tiles with the panel of the selected
// station; initTestCase sets the Czech locale first because expected texts such as "500,00g" need
// its decimal comma.
class overview_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void tile_and_panel_say_what_a_station_does_data();
    void tile_and_panel_say_what_a_station_does();
    void lost_adapter_is_said_on_the_panel_and_every_tile();
    void out_of_range_packages_are_counted();
    void a_station_that_wants_its_operator_stays_red_until_selected_data();
    void a_station_that_wants_its_operator_stays_red_until_selected();
    void a_tile_selects_its_scale_by_mouse_and_keyboard();
    void a_full_line_makes_the_window_taller();
};

} // namespace quilm::testing
