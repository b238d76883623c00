// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one verdict a protocol gives on an evaluated session, decided once for the window, the
// workbook, the PDF and quilm-protokol.

#include "protocols/protocol_results.h"

#include <QString>

namespace quilm {

enum class session_verdict {
    accepted,        // the statistical acceptance passed
    rejected,        // it failed, or its samples were not of the plan's size
    not_done,        // no sample weighing at all: there was no acceptance to judge
    records_changed, // the stored records were changed: no figure of them counts
};

// Changed records decide before anything else, whatever their figures say; then a session
// without a single sample weighing has had no acceptance; otherwise the acceptance decides.
session_verdict verdict_of(const protocol_evaluation& evaluation);

// True when the session holds at least one weighing of either acceptance sample.
bool acceptance_weighed(const vaha& session);

// "OK", "NOK", "Statistická přejímka neprovedena", "NEPLATNÉ – záznamy byly změněny".
QString session_verdict_text(session_verdict verdict);

} // namespace quilm
