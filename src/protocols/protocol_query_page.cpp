// SPDX-License-Identifier: GPL-3.0-or-later
// "Dotazy do DB": a statement typed by the user runs as it stands on the shared general query,
// whose rows the page's grid shows. Running what was typed is this page's purpose.

#include "db/data_modul.h"
#include "db/database_error.h"
#include "protocols/protocol_texts.h"
#include "protocols/protocol_window.h"
#include "widgets/dialogs.h"

#include <QLabel>
#include <QLineEdit>

namespace quilm {

void TProtokol::Button1Click() {
    const QString statement = Edit2->text();
    if (statement.trimmed().isEmpty()) {
        throw database_error(protocol_text::empty_statement());
    }
    query_dataset& query = data_.Obecne_dotazy;
    // Every statement run here is recorded with what it did, a refused one too.
    try {
        query.open(statement);
    } catch (const database_error& error) {
        guarded([&] {
            events().record(event_kind::query,
                            protocol_text::query_event(statement, error.message()));
        });
        throw;
    }
    // An insert, update or delete returns no rows; it is done, and what it changed is told. A
    // statement that neither returns nor changes rows (CREATE, DROP, VACUUM) is only done.
    if (query.column_count() > 0) {
        Label45->setText(protocol_text::row_count(query.record_count()));
    } else if (query.rows_affected() >= 0) {
        Label45->setText(protocol_text::rows_changed(query.rows_affected()));
    } else {
        Label45->setText(protocol_text::statement_done());
    }
    events().record(event_kind::query, protocol_text::query_event(statement, Label45->text()));
}

} // namespace quilm
