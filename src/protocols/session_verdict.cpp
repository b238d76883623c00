// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/session_verdict.h"

#include <QCoreApplication>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(session_verdict)
};

} // namespace

bool acceptance_weighed(const vaha& session) {
    return session.samples[0].taken > 0 || session.samples[1].taken > 0;
}

// A broken chain counts only once the check is done. A session not yet checked, or one read
// without a key (done, but with no_key), is judged by its acceptance like any other.
session_verdict verdict_of(const protocol_evaluation& evaluation) {
    const records_check& records = evaluation.records;
    if (records.state == records_check::status::done &&
        records.verdict.state == chain_state::broken) {
        return session_verdict::records_changed;
    }
    if (!acceptance_weighed(evaluation.evaluated_session)) {
        return session_verdict::not_done;
    }
    return evaluation.results.acceptance_ok ? session_verdict::accepted : session_verdict::rejected;
}

// records_changed leaves the switch for the last return, so a value outside the enumeration would
// also read as invalid and not as a passed acceptance.
QString session_verdict_text(session_verdict verdict) {
    switch (verdict) {
    case session_verdict::accepted:
        return context::tr("OK");
    case session_verdict::rejected:
        return context::tr("NOK");
    case session_verdict::not_done:
        return context::tr("Statistická přejímka neprovedena");
    case session_verdict::records_changed:
        break;
    }
    return context::tr("NEPLATNÉ – záznamy byly změněny");
}

} // namespace quilm
