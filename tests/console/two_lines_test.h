// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace quilm::testing {

// Runs its cases on two lines sharing one database; Qt Test calls init before and cleanup after
// each test or data row, so nothing stored carries over.
class two_lines_test : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sessions_of_two_lines_are_kept_apart();
    void a_reference_of_one_line_is_refused_on_the_other_data();
    void a_reference_of_one_line_is_refused_on_the_other();
    void a_reference_another_line_stored_at_the_same_moment_is_not_started();
    void the_day_reference_of_another_line_is_not_proposed();
};

} // namespace quilm::testing
