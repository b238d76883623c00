// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/sql_support.h"

#include "db/database_error.h"

#include <QCoreApplication>

namespace quilm {

namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(sql_support)
};

} // namespace

void throw_sql_error(const QSqlError& error) {
    QString text = error.text().trimmed();
    // An error can come without any text, so blank text is replaced and the exception has
    // something to show.
    if (text.isEmpty()) {
        text = context::tr("Neznámá chyba databáze.");
    }
    throw database_error(text);
}

void execute(QSqlDatabase& db, const QString& sql) {
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        throw_sql_error(query.lastError());
    }
}

void prepare(QSqlQuery& query, const QString& sql) {
    if (!query.prepare(sql)) {
        throw_sql_error(query.lastError());
    }
}

void execute(QSqlQuery& query) {
    if (!query.exec()) {
        throw_sql_error(query.lastError());
    }
}

void run_in_transaction(QSqlDatabase& db, const std::function<void()>& work) {
    if (!db.transaction()) {
        throw_sql_error(db.lastError());
    }
    try {
        work();
        // A failed commit throws inside the try, so it passes through the same rollback as an
        // exception from work.
        if (!db.commit()) {
            throw_sql_error(db.lastError());
        }
    } catch (...) {
        // The result of the rollback is not looked at, so the caller gets the exception that
        // caused it.
        db.rollback();
        throw;
    }
}

namespace {
bool is_number(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}
} // namespace

bool same_value(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) {
        return a.isNull() && b.isNull();
    }
    // One number is enough to try a numeric comparison: 500 against "500" is 500.0 on both sides
    // and matches. Two texts skip this, so "500" and "500.0" differ. If one side cannot be
    // converted, as in 500 against "abc", the texts decide below.
    if (is_number(a) || is_number(b)) {
        bool a_ok = false;
        bool b_ok = false;
        const double x = a.toDouble(&a_ok);
        const double y = b.toDouble(&b_ok);
        if (a_ok && b_ok) {
            return x == y;
        }
    }
    return a.toString() == b.toString();
}

} // namespace quilm
