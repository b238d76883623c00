// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace quilm::testing {

// Qt Test runs these slots in declared order after initTestCase; the _data slot supplies the rows
// for its namesake case.
class database_refusal_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void every_package_is_answered_and_stored_in_order_data();
    void every_package_is_answered_and_stored_in_order();
    void a_spool_another_console_holds_is_reported();
};

} // namespace quilm::testing
