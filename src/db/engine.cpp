// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/engine.h"

#include "db/database_error.h"
#include "db/query_result.h"
#include "db/schema.h"
#include "db/sql_support.h"
#include "db/sqlite_result.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStringList>
#include <filesystem>
#include <system_error>

namespace quilm {

namespace {

void create_schema(QSqlDatabase& db, const QString& auto_key, std::int32_t program_number,
                   const QString& database_file) {
    if (!db.transaction()) {
        throw_sql_error(db.lastError());
    }
    try {
        for (const char* statement : schema::tables) {
            execute(db, QString::fromUtf8(statement).replace(QStringLiteral("%1"), auto_key));
        }
        const QString folder = QFileInfo(database_file).absolutePath() + u'/';
        QSqlQuery row(db);
        prepare(row, QString::fromUtf8(schema::insert_program_row));
        row.bindValue(QStringLiteral(":program"), program_number);
        row.bindValue(QStringLiteral(":port"), QString::fromUtf8(schema::default_com_port));
        row.bindValue(QStringLiteral(":xls_folder"), folder);
        row.bindValue(QStringLiteral(":bmp_folder"), folder);
        row.bindValue(QStringLiteral(":backup_folder"), folder);
        row.bindValue(QStringLiteral(":database_file"), database_file);
        execute(row);
        if (!db.commit()) {
            throw_sql_error(db.lastError());
        }
    } catch (...) {
        db.rollback();
        throw;
    }
}

// Writes a copy next to target first and renames it over target only when it is complete, so
// that a failed backup never destroys the previous one.
template <typename Write>
void replace_file(const QString& target, Write write) {
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    try {
        write(partial);
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(partial).toStdString(),
                                QFile::encodeName(target).toStdString(), error);
        if (error) {
            throw database_error(QStringLiteral("Soubor %1 nelze zapsat: %2")
                                     .arg(target, QString::fromStdString(error.message())));
        }
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
}

class sqlite_engine final : public database_engine {
public:
    sqlite_engine(QString file, bool create_if_missing)
        : file_(std::move(file))
        , create_if_missing_(create_if_missing) {}

    QString driver_name() const override { return QStringLiteral("QSQLITE"); }

    void configure(QSqlDatabase& db) const override {
        // SQLite makes a missing file when it opens it; only a file we may create gets so far.
        if (!create_if_missing_ && !QFileInfo::exists(file_)) {
            throw database_error(QStringLiteral("Soubor neexistuje."));
        }
        db.setDatabaseName(file_);
        // Another program holding the database waits this long at most, not the driver's
        // five seconds: the window and the line stand still meanwhile, and a weighing the
        // database does not take in time goes to the spool.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=100"));
    }

    void prepare(QSqlDatabase& db, std::int32_t program_number) override {
        // WAL with a full sync: a weighing is on disk before its terminal is answered, and a
        // backup can read the database while it is written.
        quilm::execute(db, QStringLiteral("PRAGMA journal_mode=WAL"));
        quilm::execute(db, QStringLiteral("PRAGMA synchronous=FULL"));
        if (db.tables().isEmpty()) {
            create_schema(db, QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"), program_number,
                          file_);
        }
    }

    QString insertion_order() const override { return QStringLiteral(" ORDER BY rowid"); }

    int read_query(QSqlDatabase& db, const QString& sql, const bound_values& bound,
                   query_result& into) const override {
        return read_sqlite_query(db, sql, bound, into);
    }

    void backup(QSqlDatabase& db, const QString&, const QString& target) const override {
        // VACUUM INTO writes one consistent snapshot through the open connection; a plain copy
        // of the file could miss what still sits in the write-ahead log.
        replace_file(target, [&db](const QString& partial) {
            QSqlQuery vacuum(db);
            quilm::prepare(vacuum, QStringLiteral("VACUUM INTO :target"));
            vacuum.bindValue(QStringLiteral(":target"), partial);
            quilm::execute(vacuum);
        });
    }

    // SQLite has no date type: dates are text, written in SQLite's own form, the same form the
    // SQLite ODBC driver writes, so that ranges of dates compare alike whichever wrote them.
    QVariant bound_value(const QVariant& value) const override {
        if (value.typeId() == QMetaType::QDateTime && !value.isNull()) {
            return value.toDateTime().toLocalTime().toString(
                QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        }
        return value;
    }

    QString database_file() const override { return file_; }

private:
    QString file_;
    bool create_if_missing_;
};

// A data source configured on the machine; what is behind it is not ours to create.
class odbc_engine final : public database_engine {
public:
    explicit odbc_engine(QString data_source)
        : data_source_(std::move(data_source)) {}

    QString driver_name() const override { return QStringLiteral("QODBC"); }

    void configure(QSqlDatabase& db) const override { db.setDatabaseName(data_source_); }

    void prepare(QSqlDatabase& db, std::int32_t) override {
        // Engines with a row number (SQLite behind the data source) are asked for it; the
        // others return a table's rows in the order they were stored.
        QSqlQuery probe(db);
        has_rowid_ = probe.exec(QStringLiteral("SELECT rowid FROM vazeni WHERE 1=0"));
        sqlite_behind_ = probe.exec(QStringLiteral("SELECT sqlite_version()"));
    }

    QString insertion_order() const override {
        return has_rowid_ ? QStringLiteral(" ORDER BY rowid") : QString();
    }

    void backup(QSqlDatabase& db, const QString& path_db, const QString& target) const override {
        if (path_db.isEmpty()) {
            throw database_error(QStringLiteral("Cesta k souboru databáze není nastavena."));
        }
        if (sqlite_behind_) {
            write_log_into_file(db);
        }
        replace_file(target, [&path_db](const QString& partial) {
            QFile source(path_db);
            if (!source.copy(partial)) {
                throw database_error(QStringLiteral("Soubor %1 nelze zkopírovat: %2")
                                         .arg(path_db, source.errorString()));
            }
        });
    }

private:
    // A SQLite file that writes ahead keeps the latest rows in its log until a checkpoint; a
    // copy of the database file alone would miss them. The checkpoint moves every row into the
    // file and empties the log; it fails while another connection still reads an older state.
    static void write_log_into_file(QSqlDatabase& db) {
        QSqlQuery checkpoint(db);
        if (!checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"))) {
            throw_sql_error(checkpoint.lastError());
        }
        if (checkpoint.next() && checkpoint.value(0).toInt() != 0) {
            throw database_error(QStringLiteral(
                "Databázi právě používá jiný program, záloha by nebyla úplná. Zkuste to znovu."));
        }
    }

    QString data_source_;
    bool has_rowid_ = false;
    bool sqlite_behind_ = false;
};

} // namespace

int database_engine::read_query(QSqlDatabase& db, const QString& sql, const bound_values& bound,
                                query_result& into) const {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (bound.empty()) {
        // Run as it stands, so that a colon in a literal ('10:30') is not read as a placeholder.
        if (!query.exec(sql)) {
            throw_sql_error(query.lastError());
        }
    } else {
        quilm::prepare(query, sql);
        for (const auto& [name, value] : bound) {
            query.bindValue(name, value);
        }
        quilm::execute(query);
    }
    const int affected = query.isSelect() ? -1 : query.numRowsAffected();
    into.load(query);
    return affected;
}

std::unique_ptr<database_engine> database_engine::create(const database_location& where) {
    if (where.driver == QStringLiteral("QSQLITE")) {
        return std::make_unique<sqlite_engine>(where.name, where.create_if_missing);
    }
    if (where.driver == QStringLiteral("QODBC")) {
        return std::make_unique<odbc_engine>(where.name);
    }
    throw database_error(
        QStringLiteral("Ovladač databáze „%1“ není podporován (možnosti: QSQLITE, QODBC).")
            .arg(where.driver));
}

} // namespace quilm
