// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/spooled_store.h"

#include "db/data_modul.h"
#include "db/event_spool.h"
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

// Stores the front event; true when it is off the spool now (also when an earlier try had
// stored it already).
void store_front_event(TData_modul& data, event_spool& events, const header_spool* headers) {
    const event_spool::entry event = *events.front();
    if (event.place >= 0 && data.events().holds_at(event.place, event.kind, event.text)) {
        events.pop_front();
        return;
    }
    const QString closes = event.closes.isEmpty() || headers == nullptr
                               ? event.closes
                               : headers->stored_reference(event.closes);
    data.events().store_taken(event.time, event.kind, event.text, closes,
                              [&](std::int64_t place) {
                                  if (place != event.place)
                                      events.set_front_place(place);
                              });
    events.pop_front();
}

// Stores the events at the front whose weighings are stored; the number of rows that may be
// stored before the next event that waits for them (`most` when none waits).
// Only the first `taken` events are stored: those whose headers are stored already.
std::size_t store_ready_events(TData_modul& data, const weighing_spool& spool,
                               event_spool* events, const header_spool* headers,
                               std::size_t taken, std::size_t most) {
    for (; taken > 0; --taken) {
        const std::optional<event_spool::entry> front = events->front();
        if (!front)
            break;
        if (const std::size_t before = spool.rows_up_to(front->after); before > 0)
            return std::min(before, most);
        store_front_event(data, *events, headers);
    }
    return most;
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
    const event_spool* events = data.spooled_events();
    return (spool != nullptr && !spool->empty()) || (headers != nullptr && !headers->empty()) ||
           (events != nullptr && !events->empty());
}

bool forward_spooled(TData_modul& data, std::chrono::nanoseconds budget) {
    if (data.spool() == nullptr || !spooled_work_waits(data)) {
        return true;
    }
    if (data.server_unreachable()) {
        return false;
    }
    return forward_journal(data, *data.spool(), data.session_headers(), data.spooled_events(),
                           budget);
}

bool forward_journal(TData_modul& data, weighing_spool& spool, header_spool* headers,
                     event_spool* events, std::chrono::nanoseconds budget) {
    const auto deadline = std::chrono::steady_clock::now() + budget;
    bool accepted = true;
    bool moved = false;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::lock_guard moving(spool.moving());
        std::size_t batch = 0;
        try {
            moved = skip_stored_front(data, spool, headers) || moved;
            // Taken before the headers are stored: the header of every row and event taken
            // here was appended before them, so it is stored below before they are.
            const std::size_t taken_events = events != nullptr ? events->size() : 0;
            std::vector<weighing_row> rows = spool.front_rows(batch_rows);
            if (headers != nullptr && !headers->empty())
                forward_session_headers(data, *headers);
            rows.resize(store_ready_events(data, spool, events, headers, taken_events,
                                           rows.size()));
            for (weighing_row& row : rows) {
                row = as_stored(headers, std::move(row));
            }
            batch = rows.size();
            if (batch > 0) {
                store_rows(data, rows);
            }
        } catch (const spool_error&) {
            throw;
        } catch (const database_error& refused) {
            // Whether a failed COMMIT left its rows behind is not always known: they are looked
            // up, and the chains' last links read again from what the database holds.
            if (batch > 0)
                spool.set_front_may_be_stored(true);
            data.seals().memory().forget_all();
            spool.note_refusal(refused.message());
            accepted = false;
            break;
        }
        spool.pop_front(batch);
        moved = moved || batch > 0;
        if (batch == 0 && (events == nullptr || events->empty() ||
                           spool.rows_up_to(events->front()->after) > 0))
            break;
    }
    if (moved) {
        spool.save_position();
    }
    // A STOP still waiting closes its session under the reference its header was stored with.
    if (headers != nullptr && spool.empty() && (events == nullptr || events->empty())) {
        headers->drop_stored();
    }
    return accepted;
}

} // namespace quilm
