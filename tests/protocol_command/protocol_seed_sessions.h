// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The sessions quilm-protokol is run on in the tests, each with the verdict its name says.

#include "../protocols/protocol_seed.h"

namespace quilm::test {

// Started on 11 March 2024.
inline const QString accepted_reference = QStringLiteral("OK-1");
inline const QString rejected_reference = QStringLiteral("NOK-1");
// Started on 12 March 2024, alone on its day.
inline const QString next_day_reference = QStringLiteral("OK-2");

// Accepted on the first sample: continuous 500, 501 (plus correction), 499 (minus correction)
// over an hour, then 30 first-sample weighings with one defect (the first plan).
inline void seed_accepted(TData_modul& data, const QString& reference, const QDateTime& start) {
    insert_header(data, {.reference = reference, .started = start});
    const QDate day = start.date();
    insert_weighing(data, reference, 0, 500, QDateTime(day, QTime(8, 5)), 0, 500);
    insert_weighing(data, reference, 0, 501, QDateTime(day, QTime(8, 35)), 1, 500);
    insert_weighing(data, reference, 0, 499, QDateTime(day, QTime(9, 5)), -1, 500.5);
    insert_sample(data, reference, 1, 30, 1);
}

// Rejected: a first sample of 29 weighings is not the plan's 30.
inline void seed_rejected(TData_modul& data, const QString& reference, const QDateTime& start) {
    insert_header(data, {.reference = reference, .started = start});
    insert_weighing(data, reference, 0, 490, QDateTime(start.date(), QTime(10, 0)), 0, 500);
    insert_sample(data, reference, 1, 29, 0);
}

inline void seed_command_sessions(TData_modul& data) {
    seed_accepted(data, accepted_reference, QDateTime(QDate(2024, 3, 11), QTime(8, 0)));
    seed_rejected(data, rejected_reference, QDateTime(QDate(2024, 3, 11), QTime(9, 30)));
    seed_accepted(data, next_day_reference, QDateTime(QDate(2024, 3, 12), QTime(0, 0)));
}

} // namespace quilm::test
