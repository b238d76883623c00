// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/engine_sqlite_reader.h"

#include "db/database_error.h"
#include "db/engine_sqlite_guard.h"
#include "db/operator_statement.h"
#include "db/query_result.h"
#include "db/sql_lexer.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <algorithm>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string_view>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(engine_sqlite_reader)
};

sqlite3* handle_of(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        if (sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData())) {
            return connection;
        }
    }
    throw database_error(context::tr("Spojení s databází SQLite není otevřeno."));
}

[[noreturn]] void throw_sqlite_error(sqlite3* connection) {
    throw database_error(QString::fromUtf8(sqlite3_errmsg(connection)));
}

struct statement_finalizer {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using statement_handle = std::unique_ptr<sqlite3_stmt, statement_finalizer>;

class statement {
public:
    // Compiles the one statement of `sql`, after any empty ones (";") before it. Text after it
    // other than blanks, semicolons and comments is refused before anything runs: SQLite would
    // compile only the first statement and silently drop the rest.
    statement(sqlite3* connection, const QString& sql) {
        const QByteArray text = sql.toUtf8();
        const char* const end = text.constData() + text.size();
        const char* from = text.constData();
        const char* tail = nullptr;
        for (;;) {
            handle_ = compile(connection, from, end, &tail);
            if (handle_ != nullptr || tail <= from || tail >= end) {
                break;
            }
            from = tail;
        }
        if (handle_ != nullptr && !only_blanks_follow(connection, tail, end)) {
            refuse_several_statements();
        }
    }

    // Null for a text without a statement (blanks or a comment only).
    sqlite3_stmt* get() const { return handle_.get(); }

    // True for an insert, update or delete (also one inside a WITH); false for a statement that
    // only reads or that changes the schema, the settings (PRAGMA) or the file (VACUUM), which
    // leave SQLite's count of changed rows as the statement before set it.
    bool changes_rows(sqlite3* connection) const {
        if (sqlite3_stmt_readonly(get())) {
            return false;
        }
        // Compiled once more with an authorizer that notes what the statement does. Setting
        // an authorizer marks the connection's other statements to be compiled again before
        // their next run, so only statements that write pay for it.
        statement_actions actions;
        int rc = SQLITE_OK;
        {
            const authorizer noting(connection, actions);
            sqlite3_stmt* probe = nullptr;
            rc = sqlite3_prepare_v2(connection, sqlite3_sql(get()), -1, &probe, nullptr);
            sqlite3_finalize(probe);
        }
        if (rc != SQLITE_OK) {
            throw_sqlite_error(connection);
        }
        return actions.changes_rows && !actions.changes_schema;
    }

private:
    // The first statement of the text from `from` to `end`, null when there is none; `tail`
    // gets where the text after it begins. A syntax error throws.
    static statement_handle compile(sqlite3* connection, const char* from, const char* end,
                                    const char** tail) {
        sqlite3_stmt* compiled = nullptr;
        const int rc =
            sqlite3_prepare_v2(connection, from, static_cast<int>(end - from), &compiled, tail);
        statement_handle handle(compiled);
        if (rc != SQLITE_OK) {
            throw_sqlite_error(connection);
        }
        return handle;
    }

    // True when the text from `tail` to `end` holds no further statement: only blanks,
    // semicolons and comments.
    static bool only_blanks_follow(sqlite3* connection, const char* tail, const char* end) {
        while (tail < end) {
            sqlite3_stmt* next = nullptr;
            const char* after = nullptr;
            const int rc =
                sqlite3_prepare_v2(connection, tail, static_cast<int>(end - tail), &next, &after);
            sqlite3_finalize(next);
            if (rc != SQLITE_OK || next != nullptr || after == tail) {
                return false;
            }
            tail = after;
        }
        return true;
    }

    statement_handle handle_;
};

void bind(sqlite3* connection, sqlite3_stmt* st, const QString& name, const QVariant& value) {
    const int index = sqlite3_bind_parameter_index(st, name.toUtf8().constData());
    if (index == 0) {
        throw database_error(context::tr("Dotaz nemá parametr %1.").arg(name));
    }
    int rc = SQLITE_OK;
    if (value.isNull()) {
        rc = sqlite3_bind_null(st, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(st, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(st, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob(st, index, bytes.constData(), static_cast<int>(bytes.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text(st, index, text.constData(), static_cast<int>(text.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK) {
        throw_sqlite_error(connection);
    }
}

// The last text read in one column, kept so that an equal text in the next row shares it.
struct text_column {
    std::string bytes;
    QVariant value;
};

QVariant read_cell(sqlite3_stmt* st, int column, text_column& last) {
    switch (sqlite3_column_type(st, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(st, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, column));
    case SQLITE_TEXT: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
        const std::string_view bytes(text,
                                     static_cast<std::size_t>(sqlite3_column_bytes(st, column)));
        if (!last.value.isValid() || bytes != last.bytes) {
            last.bytes.assign(bytes);
            last.value = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
        }
        return last.value;
    }
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, column)),
                          sqlite3_column_bytes(st, column));
    default:
        return {};
    }
}

// The statement of `sql` compiled, with its column names; a text without a statement gives a
// null statement.
struct compiled_read {
    compiled_read(sqlite3* connection, const QString& sql)
        : st(connection, sql) {
        const int width = st.get() == nullptr ? 0 : sqlite3_column_count(st.get());
        for (int c = 0; c < width; ++c) {
            names.append(QString::fromUtf8(sqlite3_column_name(st.get(), c)));
        }
    }

    void bind_all(sqlite3* connection, const bound_values& bound) const {
        for (const auto& [name, value] : bound) {
            bind(connection, st.get(), name, value);
        }
    }

    // Every value of every row, row after row.
    std::vector<QVariant> all_rows(sqlite3* connection) const {
        std::vector<QVariant> cells;
        const int width = static_cast<int>(names.size());
        std::vector<text_column> last(static_cast<std::size_t>(width));
        while (step(connection)) {
            for (int c = 0; c < width; ++c) {
                cells.push_back(read_cell(st.get(), c, last[static_cast<std::size_t>(c)]));
            }
        }
        return cells;
    }

    // True while there is a row; SQLite's failure throws.
    bool step(sqlite3* connection) const {
        const int rc = sqlite3_step(st.get());
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc != SQLITE_DONE) {
            throw_sqlite_error(connection);
        }
        return false;
    }

    statement st;
    QStringList names;
};

class sqlite_row final : public row_view {
public:
    explicit sqlite_row(sqlite3_stmt* st)
        : st_(st) {}

    std::int64_t integer(int column) const override { return sqlite3_column_int64(st_, column); }
    double real(int column) const override { return sqlite3_column_double(st_, column); }
    bool is_null(int column) const override {
        return sqlite3_column_type(st_, column) == SQLITE_NULL;
    }
    std::optional<std::string_view> raw_text(int column) const override {
        if (sqlite3_column_type(st_, column) != SQLITE_TEXT) {
            return std::nullopt;
        }
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st_, column));
        return std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(st_, column)));
    }
    QVariant value(int column) const override {
        text_column fresh;
        return read_cell(st_, column, fresh);
    }

private:
    sqlite3_stmt* st_;
};

// Interrupts the statement under way, from inside SQLite's search, once the flag is set.
int interrupt_when_cancelled(void* flag) {
    return static_cast<const cancel_flag*>(flag)->load(std::memory_order_relaxed) ? 1 : 0;
}

// SQLite asks about the flag every this many steps of its machine (a few microseconds).
constexpr int cancel_check_steps = 1000;

class progress_handler {
public:
    progress_handler(sqlite3* connection, const cancel_flag& cancelled)
        : connection_(connection) {
        sqlite3_progress_handler(connection, cancel_check_steps, interrupt_when_cancelled,
                                 const_cast<cancel_flag*>(&cancelled));
    }
    ~progress_handler() { sqlite3_progress_handler(connection_, 0, nullptr, nullptr); }
    progress_handler(const progress_handler&) = delete;
    progress_handler& operator=(const progress_handler&) = delete;

private:
    sqlite3* connection_;
};

void execute_on(sqlite3* connection, const char* sql) {
    if (sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw_sqlite_error(connection);
    }
}

QString quoted_name(const QString& name) {
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Every row of a table of the database (main, temp or an attached one).
std::unique_ptr<query_result> read_whole_table(sqlite3* connection, const QString& database,
                                               const QString& table) {
    compiled_read read(connection, QStringLiteral("SELECT * FROM ") + quoted_name(database) + u'.' +
                                       quoted_name(table));
    auto rows = std::make_unique<query_result>();
    std::vector<QVariant> cells = read.all_rows(connection);
    rows->assign(std::move(read.names), std::move(cells));
    return rows;
}

} // namespace

int read_sqlite_query(QSqlDatabase& db, const QString& sql, const bound_values& bound,
                      query_result& into) {
    sqlite3* connection = handle_of(db);
    compiled_read read(connection, sql);
    int affected = -1;
    std::vector<QVariant> cells;
    if (read.st.get() != nullptr) {
        const bool row_change = read.st.changes_rows(connection);
        read.bind_all(connection, bound);
        cells = read.all_rows(connection);
        if (row_change) {
            affected = sqlite3_changes(connection);
        }
    }
    into.assign(std::move(read.names), std::move(cells));
    return affected;
}

operator_outcome run_sqlite_operator_statement(QSqlDatabase& db, const QString& sql,
                                               query_result& into) {
    sqlite3* connection = handle_of(db);
    statement_actions actions;
    actions.guarded = true;
    const authorizer guard(connection, actions);
    // SQLite reports a refusal of the authorizer as "not authorized"; the operator is told why.
    const auto refused_as_noted = [&actions](const auto& work) {
        try {
            return work();
        } catch (const statement_refused&) {
            throw;
        } catch (const database_error&) {
            if (!actions.refusal.isEmpty()) {
                throw statement_refused(actions.refusal);
            }
            throw;
        }
    };
    std::optional<compiled_read> read;
    refused_as_noted([&] { read.emplace(connection, sql); });
    if (read->st.get() == nullptr) {
        throw statement_refused(empty_statement_refusal());
    }
    // What the statement writes was noted while it was compiled. The station's own statements
    // below (the transaction, the readings of the tables before and after) are not guarded.
    actions.guarded = false;
    const bool row_change =
        !sqlite3_stmt_readonly(read->st.get()) && actions.changes_rows && !actions.changes_schema;
    const std::vector<std::pair<QString, QString>> written =
        row_change ? actions.written : std::vector<std::pair<QString, QString>>{};
    const bool own_transaction = !written.empty() && sqlite3_get_autocommit(connection) != 0;
    if (own_transaction) {
        execute_on(connection, "BEGIN IMMEDIATE");
    }
    operator_outcome outcome;
    std::vector<QVariant> cells;
    try {
        std::vector<std::unique_ptr<query_result>> before;
        for (const auto& [database, table] : written) {
            before.push_back(read_whole_table(connection, database, table));
        }
        actions.guarded = true;
        actions.running = true;
        cells = refused_as_noted([&] { return read->all_rows(connection); });
        actions.guarded = false;
        if (row_change) {
            outcome.rows_changed = sqlite3_changes(connection);
        }
        for (std::size_t t = 0; t < written.size(); ++t) {
            const auto& [database, table] = written[t];
            const auto after = read_whole_table(connection, database, table);
            if (auto change = table_difference(table, *before[t], *after)) {
                outcome.changes.push_back(std::move(*change));
            }
        }
        if (own_transaction) {
            execute_on(connection, "COMMIT");
        }
    } catch (...) {
        if (own_transaction) {
            sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        throw;
    }
    into.assign(std::move(read->names), std::move(cells));
    return outcome;
}

void execute_sqlite(QSqlDatabase& db, const char* sql) {
    execute_on(handle_of(db), sql);
}

void stream_sqlite_query(QSqlDatabase& db, const QString& sql, const bound_values& bound,
                         row_sink& sink, const cancel_flag& cancelled) {
    sqlite3* connection = handle_of(db);
    const compiled_read read(connection, sql);
    sink.columns(read.names);
    if (read.st.get() == nullptr) {
        return;
    }
    read.bind_all(connection, bound);
    const progress_handler interrupt(connection, cancelled);
    const sqlite_row row(read.st.get());
    try {
        while (read.step(connection)) {
            if (cancelled.load(std::memory_order_relaxed)) {
                throw read_cancelled();
            }
            sink.row(row);
        }
    } catch (const database_error&) {
        if (cancelled.load(std::memory_order_relaxed)) {
            throw read_cancelled(); // the interrupt's own error
        }
        throw;
    }
}

std::function<void()> sqlite_interrupter(QSqlDatabase& db) {
    sqlite3* connection = handle_of(db);
    return [connection] { sqlite3_interrupt(connection); };
}

} // namespace quilm
