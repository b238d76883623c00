// SPDX-License-Identifier: GPL-3.0-or-later
// The free query page on PostgreSQL: a statement typed by the user goes to the server through
// the extended protocol, which takes exactly one statement, on a connection of its own signed in
// as a role that may only read the record tables.
#include "db/engine_postgres.h"

#include "db/database_error.h"
#include "db/query_result.h"
#include "db/sql_lexer.h"
#include "db/sql_support.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDriver>
#include <libpq-fe.h>
#include <memory>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(engine_postgres_page)
};

// Qt's driver names the handle by libpq's struct.
bool is_libpq_handle(const QVariant& handle) {
    return handle.isValid() && (qstrcmp(handle.typeName(), "pg_conn*") == 0 ||
                                qstrcmp(handle.typeName(), "PGconn*") == 0);
}

// Error classes of the server's SQLSTATE codes.
constexpr const char* syntax_error = "42601";
constexpr const char* insufficient_privilege = "42501";

// Types of columns by their oid (pg_type), read into values of their kind; any other arrives as
// its text.
constexpr Oid bool_oid = 16;
constexpr Oid int8_oid = 20;
constexpr Oid int2_oid = 21;
constexpr Oid int4_oid = 23;
constexpr Oid float4_oid = 700;
constexpr Oid float8_oid = 701;
constexpr Oid numeric_oid = 1700;
constexpr Oid date_oid = 1082;
constexpr Oid timestamp_oid = 1114;
constexpr Oid timestamptz_oid = 1184;

struct result_clear {
    void operator()(PGresult* result) const { PQclear(result); }
};
using result_handle = std::unique_ptr<PGresult, result_clear>;

PGconn* handle_of(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (is_libpq_handle(handle)) {
        if (PGconn* connection = *static_cast<PGconn* const*>(handle.constData())) {
            return connection;
        }
    }
    throw database_error(context::tr("Spojení stránky dotazů s databází není otevřeno."));
}

QString server_text(const PGresult* result, PGconn* connection) {
    const char* text =
        result != nullptr ? PQresultErrorMessage(result) : PQerrorMessage(connection);
    const QString message = QString::fromUtf8(text).trimmed();
    return message.isEmpty() ? context::tr("Neznámá chyba databáze.") : message;
}

bool has_state(const PGresult* result, const char* state) {
    const char* code = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    return code != nullptr && qstrcmp(code, state) == 0;
}

// Runs a statement of the program's own on the page's connection; database_error when it fails.
result_handle run(PGconn* connection, const char* sql) {
    result_handle result(PQexec(connection, sql));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw database_error(server_text(result.get(), connection));
    }
    return result;
}

QVariant value_of(const PGresult* result, int row, int column) {
    if (PQgetisnull(result, row, column)) {
        return {};
    }
    const QString text =
        QString::fromUtf8(PQgetvalue(result, row, column), PQgetlength(result, row, column));
    switch (PQftype(result, column)) {
    case bool_oid:
        return text == u't';
    case int2_oid:
    case int4_oid:
    case int8_oid:
        return text.toLongLong();
    case float4_oid:
    case float8_oid:
    case numeric_oid:
        return text.toDouble();
    case date_oid:
        return QDate::fromString(text, Qt::ISODate);
    case timestamp_oid:
    case timestamptz_oid:
        return QDateTime::fromString(text, Qt::ISODateWithMs);
    default:
        return text;
    }
}

void read_into(const PGresult* result, query_result& into) {
    QStringList names;
    const int width = PQnfields(result);
    for (int c = 0; c < width; ++c) {
        names.append(QString::fromUtf8(PQfname(result, c)));
    }
    std::vector<QVariant> cells;
    const int rows = PQntuples(result);
    cells.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(width));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < width; ++c) {
            cells.push_back(value_of(result, r, c));
        }
    }
    into.assign(std::move(names), std::move(cells));
}

std::unique_ptr<query_result> read_table(PGconn* connection, const QString& table) {
    auto rows = std::make_unique<query_result>();
    read_into(run(connection, ("SELECT * FROM " + table.toUtf8()).constData()).get(), *rows);
    return rows;
}

// The rows a statement inserted, changed, deleted or merged by its command tag ("UPDATE 2",
// "INSERT 0 1"); -1 for any other statement.
int rows_changed_by(PGresult* result) {
    const QByteArray tag(PQcmdStatus(result));
    for (const char* changing : {"INSERT ", "UPDATE ", "DELETE ", "MERGE "}) {
        if (tag.startsWith(changing)) {
            return QByteArray(PQcmdTuples(result)).toInt();
        }
    }
    return -1;
}

// The statement's failure in the operator's words; nothing of it took effect.
[[noreturn]] void throw_failure(const PGresult* result, PGconn* connection) {
    if (has_state(result, syntax_error) &&
        QByteArray(PQresultErrorMessage(result)).contains("multiple commands")) {
        refuse_several_statements();
    }
    if (has_state(result, insufficient_privilege)) {
        throw statement_refused(
            context::tr("Dotaz odmítnut: stránka dotazů smí uložená vážení, hlavičky relací, "
                        "pečetě a události jen číst; nic nebylo provedeno. (Server: %1)")
                .arg(server_text(result, connection)));
    }
    throw database_error(server_text(result, connection));
}

// Ends a COPY the statement began, so that the connection takes statements again: one that
// waits for data gets none (and fails), one that sends data is read to its end.
void end_copy(PGconn* connection) {
    PQputCopyEnd(connection, "no data from the query page");
    char* row = nullptr;
    while (PQgetCopyData(connection, &row, 0) > 0) {
        PQfreemem(row);
    }
    while (PGresult* rest = PQgetResult(connection)) {
        PQclear(rest);
    }
}

} // namespace

bool postgres_connection_works(const QSqlDatabase& db) {
    if (!db.isOpen()) {
        return false;
    }
    const QVariant handle = db.driver()->handle();
    return is_libpq_handle(handle) &&
           PQstatus(*static_cast<PGconn* const*>(handle.constData())) == CONNECTION_OK;
}

void prepare_postgres_query_page(QSqlDatabase& db) {
    // The console's own role may lack the right to create roles; an administrator then creates
    // it, and the grants follow at the next start. Grants on tables the console does not own
    // grant nothing, with a warning only.
    quilm::execute(db, QStringLiteral(R"sql(DO $$
BEGIN
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = '%1') THEN
        BEGIN
            CREATE ROLE %1 LOGIN;
        EXCEPTION WHEN insufficient_privilege OR duplicate_object OR unique_violation THEN
            NULL;
        END;
    END IF;
    IF EXISTS (SELECT FROM pg_roles WHERE rolname = '%1') THEN
        EXECUTE format('GRANT SELECT ON ALL TABLES IN SCHEMA %I TO %1', current_schema());
        EXECUTE format('GRANT USAGE ON ALL SEQUENCES IN SCHEMA %I TO %1', current_schema());
        GRANT INSERT, UPDATE, DELETE ON %2 TO %1;
    END IF;
END
$$)sql")
                           .arg(QString::fromUtf8(postgres_query_page_role),
                                master_data_tables().join(QStringLiteral(", "))));
}

operator_outcome run_postgres_operator_statement(QSqlDatabase& page, const QString& sql,
                                                 query_result& into) {
    PGconn* connection = handle_of(page);
    // One snapshot for the tables before, the statement and the tables after: the difference
    // is what the statement did, not what another console did meanwhile.
    run(connection, "BEGIN ISOLATION LEVEL REPEATABLE READ");
    try {
        std::vector<std::unique_ptr<query_result>> before;
        // The master-data tables are the only ones the role may change.
        for (const QString& table : master_data_tables()) {
            before.push_back(read_table(connection, table));
        }
        // The extended protocol: the server parses the text as one statement and refuses more.
        result_handle result(PQexecParams(connection, sql.toUtf8().constData(), 0, nullptr, nullptr,
                                          nullptr, nullptr, 0));
        const ExecStatusType status = PQresultStatus(result.get());
        if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT) {
            end_copy(connection);
            throw statement_refused(context::tr(
                "Dotaz odmítnut: COPY se na stránce dotazů nepřenáší; nic nebylo provedeno."));
        }
        if (status == PGRES_EMPTY_QUERY) {
            throw statement_refused(empty_statement_refusal());
        }
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            throw_failure(result.get(), connection);
        }
        operator_outcome outcome;
        outcome.rows_changed = rows_changed_by(result.get());
        read_into(result.get(), into);
        // A statement that ended the transaction itself (COMMIT, ROLLBACK) leaves nothing to
        // compare in it.
        if (outcome.rows_changed > 0 && PQtransactionStatus(connection) == PQTRANS_INTRANS) {
            for (std::size_t t = 0; t < before.size(); ++t) {
                const QString& table = master_data_tables()[static_cast<qsizetype>(t)];
                const auto after = read_table(connection, table);
                if (auto change = table_difference(table, *before[t], *after)) {
                    outcome.changes.push_back(std::move(*change));
                }
            }
        }
        if (PQtransactionStatus(connection) != PQTRANS_IDLE) {
            run(connection, "COMMIT");
        }
        return outcome;
    } catch (...) {
        PQclear(PQexec(connection, "ROLLBACK"));
        throw;
    }
}

} // namespace quilm
