// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/reader_connection.h"

#include "db/database_error.h"
#include "db/sql_support.h"

#include <atomic>

namespace quilm {
namespace {

QString unique_reader_name() {
    static std::atomic<int> counter{0};
    return QStringLiteral("quilm_reader_%1").arg(++counter);
}

} // namespace

reader_connection::reader_connection(const database_location& where)
    : engine_(database_engine::create(where))
    , name_(unique_reader_name())
    , db_(QSqlDatabase::addDatabase(engine_->driver_name(), name_)) {
    try {
        if (!db_.isValid()) {
            throw_sql_error(db_.lastError());
        }
        engine_->configure_reader(db_);
        if (!db_.open()) {
            throw_sql_error(db_.lastError());
        }
        engine_->prepare_reader(db_);
    } catch (const database_error& error) {
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        throw database_error(QStringLiteral("Databáze %1: %2").arg(where.name, error.message()));
    }
}

reader_connection::~reader_connection() {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

} // namespace quilm
