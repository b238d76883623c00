// SPDX-License-Identifier: GPL-3.0-or-later
// The tables of the stored records, which a statement typed by the user only reads.
#pragma once

#include "db/database_error.h"

#include <QStringList>
#include <QStringView>

namespace quilm {

// The tables that hold what the station stored: weighings, session headers and the line of
// each session, the order in which weighings were stored, the seals and the event log. A
// typed statement never writes, drops or alters them: a stored weighing is never rewritten in
// place, and the seals and the log tell what the station itself did.
const QStringList& record_tables();
// True for one of record_tables(), its name matched without regard to ASCII case.
bool is_record_table(QStringView name);

// The master-data tables: products, workers and the two settings tables, which the page may
// change.
const QStringList& master_data_tables();

// The engine refused a typed statement before any of it took effect (it would change a record
// table, or holds more than one statement, or none). The text is the operator's Czech message.
class statement_refused : public database_error {
public:
    using database_error::database_error;
};

} // namespace quilm
