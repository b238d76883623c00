// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/engine.h"

#include "core/regular_file.h"
#include "db/database_error.h"
#include "db/engine_postgres.h"
#include "db/engine_sqlite_reader.h"
#include "db/engine_support.h"
#include "db/query_result.h"
#include "db/schema.h"
#include "db/seals.h"
#include "db/sql_support.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>

#include <QCoreApplication>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(engine)
};

// Statements on vazeni ordered by the engine's clause (" ORDER BY rowid"), or unordered where
// the engine returns a table's rows in the order they were stored.
QString select_in_order(const QString& columns, const QString& condition, const QString& order) {
    return QStringLiteral("select ") + columns + QStringLiteral(" from vazeni where ") + condition +
           order;
}

QString first_time_in_order(const QString& order) {
    return QStringLiteral("select Datum_cas from vazeni where reference=:reference") + order +
           QStringLiteral(" limit 1");
}

class sqlite_engine final : public database_engine {
public:
    sqlite_engine(QString file, bool create_if_missing)
        : file_(std::move(file))
        , create_if_missing_(create_if_missing) {}

    QString driver_name() const override { return QStringLiteral("QSQLITE"); }

    void configure(QSqlDatabase& db, connection_role role) const override {
        if (role == connection_role::reader) {
            configure_reader(db);
            return;
        }
        // SQLite makes a missing file when it opens it; only a file we may create gets so far.
        if (!create_if_missing_ && !QFileInfo::exists(file_)) {
            throw database_error(context::tr("Soubor neexistuje."));
        }
        refuse_special_file();
        db.setDatabaseName(file_);
        // Another program holding the database waits this long at most, not the driver's
        // five seconds: the window and the line stand still meanwhile, and a weighing the
        // database does not take in time goes to the spool.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=100"));
    }

    void prepare_engine(QSqlDatabase& db, std::int32_t program_number) override {
        // WAL with a full sync: a weighing is on disk before its terminal is answered, and a
        // backup can read the database while it is written.
        quilm::execute(db, QStringLiteral("PRAGMA journal_mode=WAL"));
        quilm::execute(db, QStringLiteral("PRAGMA synchronous=FULL"));
        if (db.tables().isEmpty()) {
            create_schema(db,
                          {.auto_key = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"),
                           .folder = QFileInfo(file_).absolutePath() + u'/',
                           .database_file = file_,
                           .extra = {}},
                          program_number);
        }
    }

    QString stored_rows(const QString& columns, const QString& condition) const override {
        return select_in_order(columns, condition, QStringLiteral(" ORDER BY rowid"));
    }

    QString first_stored_time() const override {
        return first_time_in_order(QStringLiteral(" ORDER BY rowid"));
    }

    int read_query(QSqlDatabase& db, const QString& sql, const bound_values& bound,
                   query_result& into) const override {
        return read_sqlite_query(db, sql, bound, into);
    }

    operator_outcome run_operator_statement(QSqlDatabase& db, const QString& sql,
                                            query_result& into) const override {
        return run_sqlite_operator_statement(db, sql, into);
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

    QString backup_suffix(const QString&) const override { return QFileInfo(file_).suffix(); }

    // SQLite has no date type: dates are text, written in SQLite's own form, the same form the
    // SQLite ODBC driver writes, so that ranges of dates compare alike whichever wrote them.
    QVariant bound_value(const QVariant& value) const override {
        if (value.typeId() == QMetaType::QDateTime && !value.isNull()) {
            return value.toDateTime().toLocalTime().toString(
                QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        }
        return value;
    }

    std::unique_ptr<database_engine> clone() const override {
        return std::make_unique<sqlite_engine>(*this);
    }

    std::function<void()> interrupter(QSqlDatabase& db) const override {
        return sqlite_interrupter(db);
    }

    QString clustered_table() const override { return QStringLiteral(" WITHOUT ROWID"); }

    // Straight on SQLite's connection: a weighing's write is begun and committed with every
    // weighing, and Qt's driver makes and compiles a statement for each.
    void begin(QSqlDatabase& db) const override { execute_sqlite(db, "BEGIN"); }
    void commit(QSqlDatabase& db) const override { execute_sqlite(db, "COMMIT"); }
    void rollback(QSqlDatabase& db) const noexcept override {
        try {
            execute_sqlite(db, "ROLLBACK");
        } catch (const database_error&) {
            // Nothing was begun, or SQLite rolled back by itself.
        }
    }

    void stream_query(QSqlDatabase& db, const QString& sql, const bound_values& bound,
                      row_sink& sink, const cancel_flag& cancelled) const override {
        stream_sqlite_query(db, sql, bound, sink, cancelled);
    }

private:
    // A reader never creates the file; it waits for a checkpoint of the writer rather than fail
    // at once (in WAL mode nothing else holds it back).
    void configure_reader(QSqlDatabase& db) const {
        if (file_.isEmpty() || file_ == in_memory) {
            throw database_error(context::tr("Databáze v paměti nemá druhé spojení pro čtení."));
        }
        refuse_special_file();
        db.setDatabaseName(file_);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    }

    inline static const QString in_memory = QStringLiteral(":memory:");

    // SQLite would wait inside its open on a pipe for ever, and read a device as a database.
    void refuse_special_file() const {
        if (const auto refusal = not_a_regular_file(file_))
            throw database_error(*refusal);
    }

    QString file_;
    bool create_if_missing_;
};

// A data source configured on the machine; what is behind it is not ours to create.
class odbc_engine final : public database_engine {
public:
    explicit odbc_engine(QString data_source)
        : data_source_(std::move(data_source)) {}

    QString driver_name() const override { return QStringLiteral("QODBC"); }

    void configure(QSqlDatabase& db, connection_role role) const override {
        db.setDatabaseName(data_source_);
        if (role == connection_role::reader) {
            db.setConnectOptions(QStringLiteral("SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY"));
        }
    }

    std::unique_ptr<database_engine> clone() const override {
        return std::make_unique<odbc_engine>(*this);
    }

    void prepare_engine(QSqlDatabase&, std::int32_t) override {}

    void inspect_engine(QSqlDatabase& db) override {
        // Engines with a row number (SQLite behind the data source) are asked for it; the
        // others return a table's rows in the order they were stored.
        QSqlQuery probe(db);
        has_rowid_ = probe.exec(QStringLiteral("SELECT rowid FROM vazeni WHERE 1=0"));
        sqlite_behind_ = probe.exec(QStringLiteral("SELECT sqlite_version()"));
    }

    QString stored_rows(const QString& columns, const QString& condition) const override {
        return select_in_order(columns, condition, order());
    }

    QString first_stored_time() const override { return first_time_in_order(order()); }

    void backup(QSqlDatabase& db, const QString& path_db, const QString& target) const override {
        if (path_db.isEmpty()) {
            throw database_error(context::tr("Cesta k souboru databáze není nastavena."));
        }
        if (sqlite_behind_) {
            write_log_into_file(db);
        }
        replace_file(target, [&path_db](const QString& partial) {
            QFile source(path_db);
            if (!source.copy(partial)) {
                throw database_error(context::tr("Soubor %1 nelze zkopírovat: %2")
                                         .arg(path_db, source.errorString()));
            }
        });
    }

    // Behind a data source the settings name the file, whose extension the copy keeps.
    QString backup_suffix(const QString& path_db) const override {
        return QFileInfo(path_db).suffix();
    }

protected:
    // SQLite's driver behind a data source counts no rows for a statement that begins with
    // WITH; SQLite itself tells the rows of the statement it ran last.
    int rows_changed(QSqlDatabase& db, QSqlQuery& query) const override {
        if (!sqlite_behind_) {
            return database_engine::rows_changed(db, query);
        }
        QSqlQuery changes(db);
        if (!changes.exec(QStringLiteral("SELECT changes()")) || !changes.next()) {
            throw_sql_error(changes.lastError());
        }
        return changes.value(0).toInt();
    }

private:
    QString order() const { return has_rowid_ ? QStringLiteral(" ORDER BY rowid") : QString(); }

    // A SQLite file that writes ahead keeps the latest rows in its log until a checkpoint; a
    // copy of the database file alone would miss them. The checkpoint moves every row into the
    // file and empties the log; it fails while another connection still reads an older state.
    static void write_log_into_file(QSqlDatabase& db) {
        QSqlQuery checkpoint(db);
        if (!checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"))) {
            throw_sql_error(checkpoint.lastError());
        }
        if (checkpoint.next() && checkpoint.value(0).toInt() != 0) {
            throw database_error(context::tr(
                "Databázi právě používá jiný program, záloha by nebyla úplná. Zkuste to znovu."));
        }
    }

    QString data_source_;
    bool has_rowid_ = false;
    bool sqlite_behind_ = false;
};

} // namespace

void database_engine::prepare(QSqlDatabase& db, std::int32_t program_number) {
    program_number_ = program_number;
    session_settings(db);
    prepare_engine(db, program_number);
    inspect(db);
    // The seals and the event log, also in a database made before they existed.
    create_missing_seal_tables(db, *this);
    prepare_query_page(db);
}

void database_engine::inspect(QSqlDatabase& db) {
    inspect_engine(db);
    keeps_session_lines_ = has_table(db, QString::fromUtf8(schema::session_lines_table));
}

void database_engine::begin(QSqlDatabase& db) const {
    if (!db.transaction()) {
        throw_sql_error(db.lastError());
    }
}

void database_engine::commit(QSqlDatabase& db) const {
    if (!db.commit()) {
        throw_sql_error(db.lastError());
    }
}

int database_engine::read_query(QSqlDatabase& db, const QString& sql, const bound_values& bound,
                                query_result& into) const {
    // One statement at a time: PostgreSQL's driver runs every statement of a text sent as it
    // stands, and the driver behind a data source may refuse the separator after the last one.
    const QString statement = single_statement(sql, dialect());
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (bound.empty()) {
        // Run as it stands, so that a colon in a literal ('10:30') is not read as a placeholder.
        if (!query.exec(statement)) {
            throw_sql_error(query.lastError());
        }
    } else {
        quilm::prepare(query, statement);
        for (const auto& [name, value] : bound) {
            query.bindValue(name, value);
        }
        quilm::execute(query);
    }
    into.load(query);
    return changes_rows(statement, dialect()) ? rows_changed(db, query) : -1;
}

// Behind a data source nothing but the text itself tells where a statement ends or what it
// writes: the statement is read as SQLite's SQL (what the data sources hold in practice), and
// one that names a record table anywhere is refused unless it only reads.
operator_outcome database_engine::run_operator_statement(QSqlDatabase& db, const QString& sql,
                                                         query_result& into) const {
    const QString statement = single_statement(sql, dialect());
    if (holds_no_statement(statement, dialect())) {
        throw statement_refused(empty_statement_refusal());
    }
    if (const QString table = record_table_named(statement, dialect());
        !table.isEmpty() && !only_reads(statement, dialect())) {
        throw statement_refused(record_table_refusal(table));
    }
    // The master-data tables are read before and after a changing statement; a table of the
    // user's own is not (nothing but the text tells which one it writes).
    const bool changing = changes_rows(statement, dialect());
    std::vector<std::unique_ptr<query_result>> before;
    for (const QString& table : changing ? master_data_tables() : QStringList{}) {
        before.push_back(std::make_unique<query_result>());
        read_query(db, QStringLiteral("SELECT * FROM ") + table, {}, *before.back());
    }
    operator_outcome outcome;
    outcome.rows_changed = read_query(db, statement, {}, into);
    for (std::size_t t = 0; t < before.size() && outcome.rows_changed > 0; ++t) {
        const QString& table = master_data_tables()[static_cast<qsizetype>(t)];
        query_result after;
        read_query(db, QStringLiteral("SELECT * FROM ") + table, {}, after);
        if (auto change = table_difference(table, *before[t], after)) {
            outcome.changes.push_back(std::move(*change));
        }
    }
    return outcome;
}

int database_engine::rows_changed(QSqlDatabase&, QSqlQuery& query) const {
    return query.numRowsAffected();
}

namespace {

// A row of a forward-only QSqlQuery.
class query_row final : public row_view {
public:
    explicit query_row(const QSqlQuery& query)
        : query_(query) {}

    std::int64_t integer(int column) const override { return query_.value(column).toLongLong(); }
    double real(int column) const override { return query_.value(column).toDouble(); }
    std::optional<std::string_view> raw_text(int) const override { return std::nullopt; }
    QVariant value(int column) const override { return query_.value(column); }

private:
    const QSqlQuery& query_;
};

} // namespace

void database_engine::stream_query(QSqlDatabase& db, const QString& sql, const bound_values& bound,
                                   row_sink& sink, const cancel_flag& cancelled) const {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    quilm::prepare(query, sql);
    for (const auto& [name, value] : bound) {
        query.bindValue(name, value);
    }
    quilm::execute(query);
    const QSqlRecord record = query.record();
    QStringList names;
    for (int c = 0; c < record.count(); ++c) {
        names.append(record.fieldName(c));
    }
    sink.columns(names);
    const query_row row(query);
    while (query.next()) {
        if (cancelled.load(std::memory_order_relaxed)) {
            throw read_cancelled();
        }
        sink.row(row);
    }
    if (query.lastError().isValid()) {
        throw_sql_error(query.lastError());
    }
}

std::unique_ptr<database_engine> database_engine::create(const database_location& where) {
    if (where.driver == QStringLiteral("QSQLITE")) {
        return std::make_unique<sqlite_engine>(where.name, where.create_if_missing);
    }
    if (where.driver == QStringLiteral("QODBC")) {
        return std::make_unique<odbc_engine>(where.name);
    }
    if (where.driver == QStringLiteral("QPSQL")) {
        return make_postgres_engine(where);
    }
    throw database_error(
        context::tr("Ovladač databáze „%1“ není podporován (možnosti: QSQLITE, QODBC, QPSQL).")
            .arg(where.driver));
}

} // namespace quilm
