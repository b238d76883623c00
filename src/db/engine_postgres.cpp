// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/engine_postgres.h"

#include "db/database_error.h"
#include "db/engine_support.h"
#include "db/schema_postgres.h"
#include "db/sql_support.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QSqlError>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QStringList>
#include <functional>
#include <utility>

#include <libpq-fe.h>
#include <sys/socket.h>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(engine_postgres)
};

// Serialises consoles that open a new, empty database at the same moment: one creates the
// tables, the others wait for it and then find them. The number spells "Quilm".
constexpr qint64 schema_lock = 349417630061;

class postgres_engine final : public database_engine {
public:
    explicit postgres_engine(database_location where)
        : where_(std::move(where)) {}
    // A copy (a reader's) opens a query page connection of its own if it ever needs one.
    postgres_engine(const postgres_engine& other)
        : database_engine(other)
        , where_(other.where_) {}
    postgres_engine& operator=(const postgres_engine&) = delete;
    ~postgres_engine() override {
        if (!page_name_.isEmpty() && QSqlDatabase::contains(page_name_)) {
            QSqlDatabase::database(page_name_, false).close();
            QSqlDatabase::removeDatabase(page_name_);
        }
    }

    QString driver_name() const override { return QStringLiteral("QPSQL"); }

    void configure(QSqlDatabase& db, connection_role role) const override {
        db.setDatabaseName(where_.name);
        db.setHostName(where_.server);
        if (where_.port > 0) {
            db.setPort(where_.port);
        }
        db.setUserName(where_.user);
        db.setConnectOptions(postgres_options(where_, role).join(u';'));
    }

    bool reaches_server() const override { return true; }

    // Shutting the socket down is local and immediate, whatever the server or the network does;
    // libpq then finds the connection closed. A cancel request would have to reach the server.
    std::function<void()> interrupter(QSqlDatabase& db) const override {
        // Qt names the handle's type by libpq's struct (pg_conn*) behind the PGconn typedef.
        const QVariant handle = db.driver()->handle();
        if (!handle.isValid() || (qstrcmp(handle.typeName(), "pg_conn*") != 0 &&
                                  qstrcmp(handle.typeName(), "PGconn*") != 0)) {
            return {};
        }
        PGconn* connection = *static_cast<PGconn* const*>(handle.constData());
        const int socket = connection ? PQsocket(connection) : -1;
        if (socket < 0) {
            return {};
        }
        return [socket] { ::shutdown(socket, SHUT_RDWR); };
    }

    void session_settings(QSqlDatabase& db) const override {
        quilm::execute(
            db, QStringLiteral("SET statement_timeout = %1").arg(postgres_statement_timeout_ms));
    }

    // The control data of the cluster; none where the role may not read them.
    std::optional<server_identity> identity(QSqlDatabase& db) const override {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral(
                "SELECT s.system_identifier::text, c.timeline_id FROM pg_control_system() s, "
                "pg_control_checkpoint() c")) ||
            !query.next()) {
            return std::nullopt;
        }
        return server_identity{.system_identifier = query.value(0).toString(),
                               .timeline = query.value(1).toLongLong()};
    }

    std::unique_ptr<database_engine> clone() const override {
        return std::make_unique<postgres_engine>(*this);
    }

    void prepare_engine(QSqlDatabase& db, std::int32_t program_number) override {
        under_schema_lock(db, [&] { create_or_check_tables(db, program_number); });
    }

    operator_outcome run_operator_statement(QSqlDatabase& db, const QString& sql,
                                            query_result& into) const override {
        QSqlDatabase page = query_page_connection(db);
        return run_postgres_operator_statement(page, sql, into);
    }

    // Every column is vazeni's own: the order table's number only sorts.
    QString stored_rows(const QString& columns, const QString& condition) const override {
        return QStringLiteral("SELECT ") +
               (columns == QStringLiteral("*") ? QStringLiteral("vazeni.*") : columns) +
               QString::fromUtf8(schema::postgres::from_rows_in_order) + condition +
               QString::fromUtf8(schema::postgres::in_order);
    }

    QString first_stored_time() const override {
        return QString::fromUtf8(schema::postgres::first_stored_time);
    }

    void backup(QSqlDatabase&, const QString&, const QString& target) const override {
        replace_file(target,
                     [this](const QString& partial) { dump_postgres_database(where_, partial); });
    }

    QString backup_suffix(const QString&) const override { return QStringLiteral("dump"); }

    // The driver sends a date and time as an instant in UTC, which the server turns into the
    // wall clock of its own time zone for a column without one. The stations store the local
    // time of the PC, so the wall clock goes as it is, as text the server reads as a timestamp.
    QVariant bound_value(const QVariant& value) const override {
        if (value.typeId() == QMetaType::QDateTime && !value.isNull()) {
            return value.toDateTime().toLocalTime().toString(
                QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        }
        return value;
    }

protected:
    sql_dialect dialect() const override { return sql_dialect::postgres; }

    // Consoles that start together grant on the same tables one after the other.
    void prepare_query_page(QSqlDatabase& db) override {
        under_schema_lock(db, [&] { prepare_postgres_query_page(db); });
    }

private:
    static void under_schema_lock(QSqlDatabase& db, const std::function<void()>& work) {
        const QString lock = QString::number(schema_lock);
        quilm::execute(db, QStringLiteral("SELECT pg_advisory_lock(%1)").arg(lock));
        try {
            work();
        } catch (...) {
            QSqlQuery(db).exec(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(lock));
            throw;
        }
        quilm::execute(db, QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(lock));
    }

    // The query page's own connection, signed in as its role: opened at the page's first
    // statement, and again when it broke. A role switched to inside the console's own session
    // could switch back (its session user may); a session of its own cannot.
    QSqlDatabase query_page_connection(const QSqlDatabase& db) const {
        if (page_name_.isEmpty()) {
            page_name_ = db.connectionName() + QStringLiteral("_dotazy");
        }
        QSqlDatabase page = QSqlDatabase::contains(page_name_)
                                ? QSqlDatabase::database(page_name_, false)
                                : QSqlDatabase::addDatabase(driver_name(), page_name_);
        if (postgres_connection_works(page)) {
            return page;
        }
        page.close();
        configure(page, connection_role::writer);
        const QString role = QString::fromUtf8(postgres_query_page_role);
        page.setUserName(role);
        if (!page.open()) {
            throw database_error(
                context::tr("Stránka dotazů se k databázi %1 přihlašuje jako role %2, která "
                            "uložené záznamy smí jen číst; přihlášení se nezdařilo: %3 Správce "
                            "serveru roli přihlášení povolí (heslo v souboru .pgpass nebo "
                            "pravidlo v pg_hba.conf).")
                    .arg(where_.name, role, page.lastError().text().trimmed()));
        }
        // It runs on the window's thread like the console's own connection, and waits as long.
        session_settings(page);
        return page;
    }

    void create_or_check_tables(QSqlDatabase& db, std::int32_t program_number) const {
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT to_regclass('vazeni') IS NOT NULL, "
                                       "to_regclass('vazeni_poradi') IS NOT NULL")) ||
            !probe.next()) {
            throw_sql_error(probe.lastError());
        }
        const bool has_weighings = probe.value(0).toBool();
        const bool has_order = probe.value(1).toBool();
        if (!has_weighings) {
            QStringList extra;
            for (const char* statement : schema::postgres::extra_tables) {
                extra.append(QString::fromUtf8(statement));
            }
            // The program row points at the folder of the initialisation file, XLS_INI below
            // the working folder; there is no database file (an empty text, not a missing
            // value, which start-up would report as a setting left out).
            create_schema(
                db,
                {.auto_key = QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"),
                 .folder = QDir::currentPath() + QStringLiteral("/XLS_INI/"),
                 .database_file = QStringLiteral(""),
                 .extra = extra},
                program_number);
        } else if (!has_order) {
            throw database_error(
                context::tr("Databáze %1 nemá tabulku vazeni_poradi, která drží pořadí "
                            "uložených vážení. Tabulky si Quilm zakládá sám v prázdné "
                            "databázi.")
                    .arg(where_.name));
        }
    }

    database_location where_;
    mutable QString page_name_;
};

} // namespace

std::unique_ptr<database_engine> make_postgres_engine(const database_location& where) {
    return std::make_unique<postgres_engine>(where);
}

} // namespace quilm
