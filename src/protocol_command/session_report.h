// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocols/protocol_results.h"

#include <QJsonObject>
#include <QString>

namespace quilm {

// What the command made of one session: its evaluation, or why there is none.
struct session_outcome {
    QString reference;
    std::optional<protocol_evaluation> evaluation; // none: `error` tells why
    QString error;
    QString workbook; // the protocol written, empty for none
    QString pdf{};    // the protocol as PDF, empty for none
};

// The exit codes: the verdict of the sessions, or an error.
inline constexpr int exit_ok = 0;
inline constexpr int exit_nok = 1;
inline constexpr int exit_error = 2;

// 2 when any session has an error, else 1 when any verdict is negative or any session's records
// were changed, else 0.
int exit_code_of(const std::vector<session_outcome>& outcomes);

// The verdict and every figure of an evaluated session as Czech text, one value a line. Numbers
// are written with a decimal point and times as yyyy-MM-dd HH:mm:ss whatever the regional
// settings, so that a script reads them alike on every machine.
QString report_text(const session_outcome& outcome);

// The same as JSON: the session's header values, the continuous-weighing figures, the samples,
// the mean criterion and the decisions under the evaluation's own names; grams as numbers, times
// as ISO 8601 local times, the total time in seconds, an average that does not exist as null;
// "records" holds the check of the session's seals.
// An outcome without an evaluation holds its reference and "error".
QJsonObject report_json(const session_outcome& outcome);

} // namespace quilm
