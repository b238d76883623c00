// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/database_location.h"
#include "db/engine.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>

namespace quilm {

// A connection of its own to the program's database for a worker thread that only reads (a
// chain check, a long evaluation): made, used and dropped on that thread, so that the window's
// connection stays free for the stations. Nothing is created through it.
class reader_connection {
public:
    // Opens the connection; database_error with the driver's text when it cannot.
    explicit reader_connection(const database_location& where);
    ~reader_connection();
    reader_connection(const reader_connection&) = delete;
    reader_connection& operator=(const reader_connection&) = delete;

    QSqlDatabase& db() { return db_; }
    const database_engine& engine() const { return *engine_; }

private:
    std::unique_ptr<database_engine> engine_;
    QString name_;
    QSqlDatabase db_;
};

} // namespace quilm
