// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/spooled_store.h"

#include "db/data_modul.h"
#include "stations/session_header.h"
#include "stations/weighing_records.h"

namespace quilm {
namespace {

const QString select_same_weighing = QStringLiteral(
    "select count(*) as stored from vazeni where reference=:reference and Typ_vazeni=:typ and "
    "Cislo_vazeni=:cislo");

bool database_holds(TData_modul& data, const weighing_row& row) {
    query_dataset& found = data.Dotazy_vypoctu_vazeni;
    found.set_sql(select_same_weighing);
    found.bind(QStringLiteral("reference"), row.reference);
    found.bind(QStringLiteral("typ"), row.typ_vazeni);
    found.bind(QStringLiteral("cislo"), row.cislo_vazeni);
    found.open();
    found.first();
    const bool held = found.value(QStringLiteral("stored")).toInt() > 0;
    found.close();
    return held;
}

// Stores the spool's oldest row unless the database holds it already; a session started while
// the server could not be reached goes under the reference its header was stored with.
void forward_front(TData_modul& data, weighing_spool& spool) {
    weighing_row row = spool.front();
    if (const header_spool* headers = data.session_headers()) {
        const QString stored_as = headers->stored_reference(row.reference);
        if (stored_as != row.reference) {
            // Its seal covers the reference it was taken under: it is sealed anew with its row.
            row.reference = stored_as;
            row.seal_place = -1;
            row.seal.clear();
        }
    }
    if (spool.front_may_be_stored()) {
        if (database_holds(data, row)) {
            return;
        }
        // Rows were stored strictly in order: behind the first one missing none can be there.
        spool.set_front_may_be_stored(false);
    }
    store_row(data, row);
}

} // namespace

void store_or_spool(TData_modul& data, const weighing_row& row) {
    weighing_spool* spool = data.spool();
    if (spool == nullptr) {
        store_row(data, row);
        return;
    }
    // A server known to be out of reach is not asked: the statement would only fail, or wait
    // for the network.
    if (spool->empty() && !data.server_unreachable()) {
        try {
            store_row(data, row);
            return;
        } catch (const database_error& refused) {
            try {
                // A COMMIT whose answer was lost may have stored it: whoever stores it looks.
                spool->append(row, true);
            } catch (const spool_error& also) {
                throw spool_error(refused.message() + u'\n' + also.message());
            }
            spool->note_refusal(refused.message());
            return;
        }
    }
    spool->append(row);
}

bool spooled_work_waits(const TData_modul& data) {
    const weighing_spool* spool = data.spool();
    const header_spool* headers = data.session_headers();
    return (spool != nullptr && !spool->empty()) || (headers != nullptr && !headers->empty());
}

bool forward_spooled(TData_modul& data, std::chrono::nanoseconds budget) {
    weighing_spool* spool = data.spool();
    header_spool* headers = data.session_headers();
    if (spool == nullptr || !spooled_work_waits(data)) {
        return true;
    }
    if (data.server_unreachable()) {
        return false;
    }
    if (headers != nullptr) {
        // Headers first: every session's weighings then find theirs, under its final reference.
        try {
            forward_session_headers(data, *headers);
        } catch (const spool_error&) {
            throw;
        } catch (const database_error& refused) {
            spool->note_refusal(refused.message());
            return false;
        }
        if (spool->empty()) {
            headers->clear();
            return true;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + budget;
    bool accepted = true;
    bool moved = false;
    do {
        try {
            forward_front(data, *spool);
        } catch (const database_error& refused) {
            // Whether a failed insert left its row behind is not always known.
            spool->set_front_may_be_stored(true);
            spool->note_refusal(refused.message());
            accepted = false;
            break;
        }
        spool->pop_front();
        moved = true;
    } while (!spool->empty() && std::chrono::steady_clock::now() < deadline);
    if (moved) {
        spool->save_position();
    }
    if (headers != nullptr && spool->empty()) {
        headers->clear();
    }
    return accepted;
}

} // namespace quilm
