// SPDX-License-Identifier: GPL-3.0-or-later
#include "long_sessions.h"

#include <QDateTime>
#include <QSqlQuery>

namespace quilm::bench {
namespace {

constexpr int table_rows = 1'000'000;
constexpr int other_sessions = 50;

class long_sessions_database {
public:
    long_sessions_database() {
        database_location where;
        where.name = folder_.filePath(QStringLiteral("long_sessions.db"));
        data_ = std::make_unique<TData_modul>(where, 1);
        QSqlDatabase db = data_->database();
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral(
            "insert into vazeni values (:cislo, :reference, :typ, :netto, :brutto, :datum, "
            ":prumer, :odchylka, 0)"));
        const QDateTime start(QDate(2026, 12, 1), QTime(6, 0));
        for (int row = 0; row < table_rows; ++row) {
            // Every tenth row belongs to the long session, one in a hundred to the shorter one.
            const int session = row % 10 == 0 ? 0 : row % 100 == 1 ? 1 : 2 + row % other_sessions;
            insert.bindValue(QStringLiteral(":cislo"), row);
            insert.bindValue(QStringLiteral(":reference"), QStringLiteral("long-%1").arg(session));
            insert.bindValue(QStringLiteral(":typ"), row % 7 == 0 ? 1 : 0);
            insert.bindValue(QStringLiteral(":netto"), 480.0 + row % 41);
            insert.bindValue(QStringLiteral(":brutto"), 500.0 + row % 41);
            // Stored in the text form the data module writes on SQLite.
            insert.bindValue(
                QStringLiteral(":datum"),
                start.addSecs(row / 20 * 60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
            insert.bindValue(QStringLiteral(":prumer"), 500.0);
            insert.bindValue(QStringLiteral(":odchylka"), 0.0);
            insert.exec();
        }
        db.commit();
    }

    TData_modul& data() { return *data_; }

private:
    QTemporaryDir folder_;
    std::unique_ptr<TData_modul> data_;
};

} // namespace

QString session_with_rows(int rows) {
    return rows == 100'000 ? long_session : shorter_session;
}

TData_modul& long_sessions() {
    static long_sessions_database database;
    return database.data();
}

} // namespace quilm::bench
