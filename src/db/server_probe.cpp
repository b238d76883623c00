// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/server_probe.h"

#include "db/database_error.h"
#include "db/engine.h"
#include "db/sql_connection.h"

#include <QSqlError>
#include <QSqlQuery>

namespace quilm {

// A database_error thrown inside the try and a failed SELECT 1 both end as a returned text, so
// callers handle one kind of failure. The query is destroyed before the connection it runs on.
std::optional<QString> probe_server(const database_location& where) {
    try {
        const auto engine = database_engine::create(where);
        sql_connection probe(*engine, connection_role::probe);
        if (QSqlQuery answer(probe.db()); !answer.exec(QStringLiteral("SELECT 1"))) {
            return answer.lastError().text();
        }
    } catch (const database_error& error) {
        return error.message();
    }
    return std::nullopt;
}

} // namespace quilm
