// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/server_probe.h"

#include "db/database_error.h"
#include "db/engine.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

namespace quilm {

namespace {
// Opens a throwaway connection under a name no other probe in the process has, runs one statement
// on it and removes the name again. A failed open, a failed statement and a thrown database_error
// all end as the returned text.
QString unique_probe_name() {
    static std::atomic<int> counter{0};
    return QStringLiteral("quilm_probe_%1").arg(++counter);
}
} // namespace

std::optional<QString> probe_server(const database_location& where) {
    std::optional<QString> reason;
    const QString name = unique_probe_name();
    try {
        const auto engine = database_engine::create(where);
        // The handle and the query end with this block, before removeDatabase below, because Qt
        // warns of a connection still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(engine->driver_name(), name);
        engine->configure(db);
        if (!db.open()) {
            reason = db.lastError().text();
        } else if (QSqlQuery answer(db); !answer.exec(QStringLiteral("SELECT 1"))) {
            reason = answer.lastError().text();
        }
        db.close();
    } catch (const database_error& error) {
        reason = error.message();
    }
    QSqlDatabase::removeDatabase(name);
    return reason;
}

} // namespace quilm
