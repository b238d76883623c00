// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace quilm::testing {

// Declares the Qt Test cases for starting the console; a slot ending in _data fills the table of
// rows on which the slot it is named after runs.
class startup_test : public QObject {
    Q_OBJECT
private slots:
    void start_up_data();
    void start_up();
    void what_is_no_regular_file_ends_the_start_at_once_data();
    void what_is_no_regular_file_ends_the_start_at_once();
    void spooled_weighings_wait_while_their_headers_cannot_be_read();
    void tne_rule_reaches_the_products_window_data();
    void tne_rule_reaches_the_products_window();
};

} // namespace quilm::testing
