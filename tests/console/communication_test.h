// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace quilm::testing {

class communication_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void missing_port_is_reported();
    void silent_terminal_after_six_refreshes();
    void halves_the_adapter_refused_are_sent_again();
    void weighing_from_the_terminal_reaches_the_panel();
    void package_left_on_the_pan_is_not_weighed_again_after_a_restart();
    void signal_goes_off_after_an_out_of_range_reading();
    void vanished_adapter_stops_the_ticks();
    void weight_error_text_is_emptied_by_every_tick();
    // Last: the loss counts cannot be reset, and earlier cases expect none.
    void lost_messages_stand_in_panel_4();
};

} // namespace quilm::testing
