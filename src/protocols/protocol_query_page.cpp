// SPDX-License-Identifier: GPL-3.0-or-later
// "Dotazy do DB": a statement typed by the user runs on the shared general query, whose rows the
// page's grid shows. The engine decides what one statement is, and the stored records (weighings,
// session headers, seals, events) are only read from here.

#include "db/data_modul.h"
#include "db/database_error.h"
#include "db/operator_statement.h"
#include "protocols/protocol_texts.h"
#include "protocols/protocol_window.h"
#include "widgets/dialogs.h"

#include <QLabel>
#include <QLineEdit>

namespace quilm {

void TProtokol::Button1Click() {
    const QString statement = Edit2->text();
    query_dataset& query = data_.Obecne_dotazy;
    if (statement.trimmed().isEmpty()) {
        query.close();
        throw database_error(protocol_text::empty_statement());
    }
    // Every statement run here is recorded with what it did, a refused or failed one too.
    const auto record = [this, &statement](const QString& outcome) {
        guarded([&] {
            events().record(event_kind::query, protocol_text::query_event(statement, outcome));
        });
    };
    operator_outcome outcome;
    try {
        outcome = query.run_typed(statement);
    } catch (const statement_refused& refusal) {
        record(protocol_text::refused(refusal.message()));
        throw;
    } catch (const database_error& error) {
        record(error.message());
        throw database_error(protocol_text::statement_failed(error.message()));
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
    QStringList done{Label45->text()};
    for (const changed_table& change : outcome.changes) {
        done << changed_table_text(change);
    }
    events().record(event_kind::query,
                    protocol_text::query_event(statement, done.join(QStringLiteral("; "))));
}

} // namespace quilm
