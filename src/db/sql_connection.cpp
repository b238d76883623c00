// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/sql_connection.h"

#include "db/database_error.h"
#include "db/engine.h"
#include "db/sql_support.h"

#include <atomic>

namespace quilm {
namespace {

// Qt keeps connections by name, process-wide: every one gets a name no other has had.
QString unique_connection_name() {
    static std::atomic<int> counter{0};
    return QStringLiteral("quilm_%1").arg(++counter);
}

} // namespace

sql_connection::sql_connection(const database_engine& engine, connection_role role)
    : name_(unique_connection_name())
    , db_(QSqlDatabase::addDatabase(engine.driver_name(), name_)) {
    try {
        if (!db_.isValid()) {
            throw_sql_error(db_.lastError());
        }
        engine.configure(db_, role);
        if (!db_.open()) {
            throw_sql_error(db_.lastError());
        }
    } catch (...) {
        remove();
        throw;
    }
}

sql_connection::~sql_connection() {
    remove();
}

void sql_connection::reopen() {
    db_.close();
    if (!db_.open()) {
        const QSqlError error = db_.lastError();
        db_.close();
        throw_sql_error(error);
    }
}

void sql_connection::remove() noexcept {
    db_.close();
    db_ = QSqlDatabase(); // the last handle goes before the name is removed
    QSqlDatabase::removeDatabase(name_);
}

} // namespace quilm
