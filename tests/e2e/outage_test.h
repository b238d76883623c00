// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace quilm::testing {

// Declares the database outage tests as private slots, run by Qt Test in declaration order after
// initTestCase.
class outage_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void weighings_of_an_outage_arrive_once_in_order();
    void console_killed_during_an_outage_loses_nothing();
};

} // namespace quilm::testing
