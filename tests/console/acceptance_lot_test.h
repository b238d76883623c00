// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace quilm::testing {

// Qt Test runs the private slots as cases in declaration order, with initTestCase first, covering
// START warnings, refused acceptance and edited lot sizes.
class acceptance_lot_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void start_warns_when_the_lot_size_selects_no_plan_data();
    void start_warns_when_the_lot_size_selects_no_plan();
    void acceptance_is_refused_without_a_plan();
    void edited_lot_size_is_the_one_the_protocol_evaluates();
};

} // namespace quilm::testing
