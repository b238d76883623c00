// SPDX-License-Identifier: GPL-3.0-or-later
// SQLite's authorizer on the SQLite engine's connection: what a statement does, noted while it is
// compiled, and for a statement typed by the user what it may not do.
#pragma once

#include <QString>
#include <sqlite3.h>
#include <utility>
#include <vector>

namespace quilm {

// What the authorizer saw while a statement was compiled: whether it inserts, changes or
// deletes rows, and whether it changes the schema (which also writes rows, of the schema table
// or of a table it drops, that are no rows of the user's). A typed statement is also guarded:
// what would touch the stored records, or leave something behind in the station's own
// connection, is refused, and the tables whose rows it writes are noted.
struct statement_actions {
    bool changes_rows = false;
    bool changes_schema = false;
    bool guarded = false;
    // Set while a guarded statement runs: VACUUM then compiles statements of its own, which begin
    // a transaction and attach and fill a copy of the database named vacuum_db.
    bool running = false;
    QString refusal; // the first refusal of a guarded statement, in the operator's words
    std::vector<std::pair<QString, QString>> written; // (database, table) whose rows it writes
};

// Keeps an authorizer that notes into `actions` on the connection while it lives. Setting one
// marks the connection's other statements to be compiled again before their next run.
class authorizer {
public:
    authorizer(sqlite3* connection, statement_actions& actions);
    ~authorizer();
    authorizer(const authorizer&) = delete;
    authorizer& operator=(const authorizer&) = delete;

private:
    sqlite3* connection_;
};

} // namespace quilm
