// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a protocol says of the statistical acceptance, decided once for the workbook and the
// printed protocol alike: each block only where the evaluation reached it, the overall mark
// and, for a protocol that ends NOK, why.

#include "protocols/protocol_results.h"
#include "protocols/session_verdict.h"

#include <QString>

#include <optional>

namespace quilm {

struct sample_report {
    acceptance_sample sample;
    bool passed = false;
};

struct mean_report {
    double std_dev = 0;
    double limit = 0;
    double mean = 0;
    bool passed = false;
};

struct acceptance_report {
    std::optional<sample_report> first;
    std::optional<sample_report> second;
    std::optional<mean_report> mean;
    session_verdict verdict = session_verdict::not_done;
    // The overall mark of an acceptance that was weighed, from records that were not changed;
    // none otherwise, or when nothing was decided.
    std::optional<bool> passed;
    QString reason; // why the protocol ends NOK; empty otherwise
};

acceptance_report report_acceptance(const protocol_evaluation& evaluation);

// "ANO" or "NE".
QString yes_no(bool yes);

} // namespace quilm
