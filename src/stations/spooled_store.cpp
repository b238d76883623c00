// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/spooled_store.h"

#include "db/data_modul.h"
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

// Stores the spool's oldest row unless the database holds it already.
void forward_front(TData_modul& data, weighing_spool& spool) {
    const weighing_row& row = spool.front();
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
    if (spool->empty()) {
        try {
            store_row(data, row);
            return;
        } catch (const database_error& refused) {
            try {
                spool->append(row);
            } catch (const spool_error& also) {
                throw spool_error(refused.message() + u'\n' + also.message());
            }
            spool->note_refusal(refused.message());
            return;
        }
    }
    spool->append(row);
}

bool forward_spooled(TData_modul& data, std::chrono::nanoseconds budget) {
    weighing_spool* spool = data.spool();
    if (spool == nullptr || spool->empty()) {
        return true;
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
    return accepted;
}

} // namespace quilm
