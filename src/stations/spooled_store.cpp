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

// How many rows a writer that is behind stores in one transaction.
constexpr std::size_t batch_rows = 256;

// A session started while the server could not be reached goes under the reference its header
// was stored with; its seal covered the reference it was taken under, so it is sealed anew.
weighing_row as_stored(const header_spool* headers, weighing_row row) {
    if (headers != nullptr) {
        const QString stored_as = headers->stored_reference(row.reference);
        if (stored_as != row.reference) {
            row.reference = stored_as;
            row.seal_place = -1;
            row.seal.clear();
        }
    }
    return row;
}

// Takes off the front rows the database holds already; true when one that it does not hold
// (or none) is at the front now.
bool skip_stored_front(TData_modul& data, weighing_spool& spool, const header_spool* headers) {
    bool moved = false;
    while (!spool.empty() && spool.front_may_be_stored()) {
        if (!database_holds(data, as_stored(headers, spool.front()))) {
            // Rows were stored strictly in order: behind the first one missing none can be there.
            spool.set_front_may_be_stored(false);
            break;
        }
        spool.pop_front();
        moved = true;
    }
    return moved;
}

} // namespace

void store_or_spool(TData_modul& data, const weighing_row& row) {
    weighing_spool* spool = data.spool();
    if (spool == nullptr) {
        store_row(data, row);
        return;
    }
    if (data.journal_first()) {
        spool->append(row);
        data.journal_appended();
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
    if (data.spool() == nullptr || !spooled_work_waits(data)) {
        return true;
    }
    if (data.server_unreachable()) {
        return false;
    }
    return forward_journal(data, *data.spool(), data.session_headers(), budget);
}

bool forward_journal(TData_modul& data, weighing_spool& spool, header_spool* headers,
                     std::chrono::nanoseconds budget) {
    if (headers != nullptr && !headers->empty()) {
        // Headers first: every session's weighings then find theirs, under its final reference.
        try {
            forward_session_headers(data, *headers);
        } catch (const spool_error&) {
            throw;
        } catch (const database_error& refused) {
            spool.note_refusal(refused.message());
            return false;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + budget;
    bool accepted = true;
    bool moved = false;
    while (!spool.empty() && std::chrono::steady_clock::now() < deadline) {
        const std::lock_guard moving(spool.moving());
        std::size_t batch = 0;
        try {
            moved = skip_stored_front(data, spool, headers) || moved;
            std::vector<weighing_row> rows = spool.front_rows(batch_rows);
            for (weighing_row& row : rows) {
                row = as_stored(headers, std::move(row));
            }
            batch = rows.size();
            if (batch > 0) {
                store_rows(data, rows);
            }
        } catch (const database_error& refused) {
            // Whether a failed COMMIT left its rows behind is not always known.
            spool.set_front_may_be_stored(true);
            spool.note_refusal(refused.message());
            accepted = false;
            break;
        }
        spool.pop_front(batch);
        moved = moved || batch > 0;
    }
    if (moved) {
        spool.save_position();
    }
    if (headers != nullptr && spool.empty()) {
        headers->clear();
    }
    return accepted;
}

} // namespace quilm
