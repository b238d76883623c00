// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/record_sealing.h"

#include "console/console_texts.h"
#include "db/data_modul.h"
#include "db/database_error.h"
#include "db/seal_key.h"
#include "stations/vaha.h"
#include "widgets/dialogs.h"

#include <algorithm>
#include <optional>

namespace quilm {

namespace {

// The key of the file, or a new one (`made`); none when start-up must end.
std::optional<seal_key> take_key(TData_modul& data, const QString& path, bool& made,
                                 bool& replaced) {
    try {
        // A missing file gives no key and goes on to the question below, while a database_error
        // thrown by the read goes to the handler at the end and ends the start.
        key_file found = read_seal_key(path);
        if (found.key) {
            // A key others may read seals nothing they could not seal themselves.
            if (found.readable_by_others) {
                show_information(nullptr, console_text::seal_key_caption(),
                                 console_text::seal_key_readable_by_others(path));
                return std::nullopt;
            }
            return std::move(found.key);
        }
        // Asked only when no key was found. With no seals stored this is a first start, and a key
        // is made without a question.
        if (data.seals().any_stored()) {
            if (!ask_yes_no(nullptr, console_text::seal_key_caption(),
                            console_text::seal_key_missing_question(path)))
                return std::nullopt;
            replaced = true;
        }
        // Either way a new key gets here, and `made` tells start_record_sealing to pass made_now
        // instead of kept. `replaced` is set as well only when stored seals already existed.
        made = true;
        return create_seal_key(path);
    } catch (const database_error& error) {
        // A failure of the read, of the query for stored seals or of the creation of the key lands
        // here, so each of them ends the start with its own message.
        show_information(nullptr, console_text::seal_key_caption(),
                         console_text::seal_key_unreadable(error.message()));
        return std::nullopt;
    }
}

} // namespace

session_stop_event close_session_records(TData_modul& data, const vaha& station) {
    const QString stopped =
        console_text::session_stop_event(station.scale_number, station.reference);
    // This comes before the spool count and the server check because the journal's writer does the
    // closing: the reference in `closes` is all it needs from here.
    if (data.events().journaled())
        return {.text = stopped, .closes = station.reference};
    std::int64_t waiting = 0;
    // The spool may hold rows of other sessions too, so only those under this station's reference
    // are counted. Without a spool the count stays 0.
    if (const weighing_spool* spool = data.spool()) {
        const auto& rows = spool->rows();
        waiting = std::count_if(rows.begin(), rows.end(), [&](const weighing_row& row) {
            return row.reference == station.reference;
        });
    }
    if (data.server_unreachable())
        return {.text = stopped +
                        closing_not_written_event_text(console_text::closing_server_away())};
    try {
        // An empty result means there is no closing to report, and the event is then the plain
        // stop text.
        const std::optional<record_seals::closing> closing =
            data.seals().close_session(station.reference, waiting);
        return {.text = closing ? stopped + closing_event_text(*closing) : stopped};
    } catch (const database_error& error) {
        // The error ends up in the event's text instead of reaching the caller, so a STOP still
        // gets its event when the closing fails.
        return {.text = stopped + closing_not_written_event_text(error.message())};
    }
}

bool start_record_sealing(TData_modul& data, const QString& folder) {
    bool made = false;
    bool replaced = false;
    std::optional<seal_key> key = take_key(data, seal_key_path(folder), made, replaced);
    if (!key)
        return false;
    try {
        data.start_sealing(std::move(*key), made ? record_seals::key_origin::made_now
                                                 : record_seals::key_origin::kept);
        data.seals().set_key_file(seal_key_path(folder));
        // Recorded only once sealing has started with the new key. A first start sets `made` but
        // not `replaced`, so it records no such event.
        if (replaced)
            data.events().record(event_kind::sealing, console_text::seal_key_replaced_event());
        return true;
    } catch (const database_error& error) {
        show_application_error(console_text::database_open_text(error.message()));
        return false;
    }
}

} // namespace quilm
