// SPDX-License-Identifier: GPL-3.0-or-later
#include "long_sessions.h"

#include <QDateTime>
#include <QSqlQuery>

#include <vector>

namespace quilm::bench {

// Fills a SQLite file with interleaved weighings on first use and hands out one data module for
// it. The long_sessions_database constructor names the sessions and decides each row's session and
// type, and seed_weighings turns that into inserts. Every session row_of returns must be a valid
// index into references.
void seed_weighings(QSqlDatabase db, const QStringList& references, int rows,
                    const std::function<seeded_row(int row)>& row_of) {
    db.transaction();
    QSqlQuery insert(db);
    // There is no column list, so the bound values must follow the column order of vazeni.
    insert.prepare(QStringLiteral("insert into vazeni values (?, ?, ?, ?, ?, ?, 500, 0, 0)"));
    std::vector<int> numbers(static_cast<std::size_t>(references.size()), 0);
    const QDateTime start(QDate(2026, 12, 1), QTime(6, 0));
    QString minute;
    for (int row = 0; row < rows; ++row) {
        const seeded_row seeded = row_of(row);
        // The text is formatted once per twenty rows: row 45 falls in the block from row 40, 45 /
        // 20 * 60 = 120 s, so 06:02.
        if (row % 20 == 0)
            minute =
                start.addSecs(row / 20 * 60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        const double net = 480.0 + row % 41;
        // Each session counts from 0 on its own, however its rows are interleaved.
        insert.bindValue(0, numbers[static_cast<std::size_t>(seeded.session)]++);
        insert.bindValue(1, references[seeded.session]);
        insert.bindValue(2, seeded.type);
        insert.bindValue(3, net);
        insert.bindValue(4, net + 20);
        insert.bindValue(5, minute);
        insert.exec();
    }
    db.commit();
}

namespace {

constexpr int table_rows = 1'000'000;
constexpr int other_sessions = 50;

class long_sessions_database {
public:
    long_sessions_database() {
        database_location where;
        where.name = folder_.filePath(QStringLiteral("long_sessions.db"));
        data_ = std::make_unique<TData_modul>(where, 1);
        QStringList references;
        for (int session = 0; session < 2 + other_sessions; ++session)
            references << QStringLiteral("long-%1").arg(session);
        // Every tenth row belongs to the long session, one in a hundred to the shorter one.
        seed_weighings(data_->database(), references, table_rows, [](int row) {
            // Row 20 goes to session 0, row 101 to session 1, row 57 to session 2 + 7 = 9.
            return seeded_row{.session = row % 10 == 0    ? 0
                                         : row % 100 == 1 ? 1
                                                          : 2 + row % other_sessions,
                              .type = row % 7 == 0 ? 1 : 0};
        });
    }

    TData_modul& data() { return *data_; }

private:
    // Declared before data_, so the connection closes before the folder is removed.
    QTemporaryDir folder_;
    std::unique_ptr<TData_modul> data_;
};

} // namespace

// Any count other than 100,000 gives the shorter session.
QString session_with_rows(int rows) {
    return rows == 100'000 ? long_session : shorter_session;
}

TData_modul& long_sessions() {
    static long_sessions_database database;
    return database.data();
}

} // namespace quilm::bench
