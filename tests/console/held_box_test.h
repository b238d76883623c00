// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace quilm::testing {

// The case runs once for each row its _data slot adds, after initTestCase.
class held_box_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void weighing_goes_on_while_a_box_is_open_data();
    void weighing_goes_on_while_a_box_is_open();
};

} // namespace quilm::testing
