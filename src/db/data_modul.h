// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/command_dataset.h"
#include "db/database_location.h"
#include "db/engine.h"
#include "db/event_log.h"
#include "db/event_spool.h"
#include "db/header_spool.h"
#include "db/query_dataset.h"
#include "db/seals.h"
#include "db/sql_connection.h"
#include "db/table_dataset.h"
#include "db/weighing_spool.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace quilm {

// The one database connection of the program and its named datasets. Created first at start,
// before any window; it lives until the program ends. All of it is used on the UI thread.
//
// Rows of one reference come back in the order they were stored only when the statement asks
// for it: every statement that reads vazeni rows is made by stored_rows().
class TData_modul : public QObject {
    Q_OBJECT

    // Declared first: the connection outlives the datasets that use it.
    class connection {
    public:
        connection(const database_location& where, std::int32_t program_number);
        connection(const connection&) = delete;
        connection& operator=(const connection&) = delete;

        database_location where;
        std::unique_ptr<database_engine> engine;
        sql_connection open;
        QSqlDatabase& db;
    };
    connection connection_;

public:
    // Opens the connection, named to the server for the line (line_client_name) (a SQLite file that does not exist yet is created with its tables
    // and the settings row of program_number, when the location allows it) and the products
    // and workers tables. database_error naming the file or data source, with the driver's
    // text, when the database cannot be opened.
    TData_modul(const database_location& where, std::int32_t program_number,
                QObject* parent = nullptr);
    ~TData_modul() override;

    table_dataset tabulka_vyrobky;    // table vyrobky
    table_dataset tabulka_pracovnici; // table osoby
    table_dataset tabulky_nastaveni;  // Vahy_nastaveni or Program_nastaveni, chosen by set_table
    query_dataset Obecne_dotazy;
    query_dataset Dotazy_vypoctu_vazeni;
    command_dataset ulozeni_hmotnosti;
    query_dataset Dotazy_vypoctu;

    // The seals of weighings and session headers; they are stored through sealed_write.
    record_seals& seals() { return seals_; }
    // The event log of program_number. Every row the products, workers and settings tables
    // write is recorded in it.
    event_log& events() { return events_; }
    // Seals from now on with the key, marking the start of sealing (and recording it) in a
    // database that has no mark under this key yet. database_error when it cannot.
    void start_sealing(seal_key key,
                       record_seals::key_origin origin = record_seals::key_origin::made_now);

    // The statement reading columns ("*" or names of vazeni's columns) of the vazeni rows that
    // meet condition, in the order they were stored.
    QString stored_rows(const QString& columns, const QString& condition) const {
        return connection_.engine->stored_rows(columns, condition);
    }
    // The statement reading Datum_cas of the first row stored under :reference.
    QString first_stored_time() const { return connection_.engine->first_stored_time(); }
    // The Qt driver of the connection (QSQLITE, QODBC, QPSQL).
    QString driver_name() const { return connection_.engine->driver_name(); }
    // The program (line) this console serves; several lines may share one database.
    std::int32_t program_number() const { return connection_.engine->program_number(); }
    // True when the database keeps the line (program) of each session in hlavicka_linky.
    bool keeps_session_lines() const { return connection_.engine->keeps_session_lines(); }
    // Runs work in one transaction: every statement it runs takes effect, or, when it throws,
    // none does (the exception goes on).
    void in_transaction(const std::function<void()>& work);
    // The extension of a backup's file name, empty for none; path_db as for backup.
    QString backup_suffix(const QString& path_db) const {
        return connection_.engine->backup_suffix(path_db);
    }
    QSqlDatabase database() const { return connection_.db; }
    // Where the database is, as configured.
    const database_location& location() const { return connection_.where; }

    // True when the database is a server whose connection can break and be opened again.
    bool reaches_server() const { return connection_.engine->reaches_server(); }
    // Whether the connection answers a trivial statement now; never throws.
    bool connection_works();
    // Opens the connection anew after it broke (the server restarted, the network came back):
    // prepared statements are prepared again and the open tables are read again. Quick only
    // when the server answers, so call it once a probe on another thread found that it does.
    // database_error when it cannot be opened; the connection is then closed.
    void reconnect();
    // Set while the server cannot be reached: weighings then go to the spool without a try,
    // and a session whose reference cannot be checked is not started. Cleared by reconnect.
    bool server_unreachable() const { return server_unreachable_; }
    void set_server_unreachable(bool unreachable) {
        server_unreachable_ = unreachable;
        events_.hold(unreachable);
    }
    // The server the connection writes to, where the engine can tell (database_engine::identity).
    std::optional<database_engine::server_identity> server_identity() {
        return connection_.engine->identity(connection_.db);
    }
    // A copy of the connection's engine for a reader in a worker (background_reader), which
    // opens a connection of its own that only reads.
    std::unique_ptr<database_engine> reader_engine() const { return connection_.engine->clone(); }

    // Copies the database consistently to target, replacing a file of that name; path_db is the
    // database file of the program settings, used by engines that copy the file itself.
    // database_error with the reason when the copy fails.
    void backup(const QString& path_db, const QString& target);

    // The spool of the weighings the database refuses (weighing_spool.h); none until the
    // program attaches one at start-up, and without one a refused weighing is not kept.
    weighing_spool* spool() const { return spool_.get(); }
    void attach_spool(std::unique_ptr<weighing_spool> spool) { spool_ = std::move(spool); }
    // The headers of sessions started while the server could not be reached (header_spool.h);
    // none until the program attaches them beside the spool.
    header_spool* session_headers() const { return headers_.get(); }
    void attach_session_headers(std::unique_ptr<header_spool> headers) {
        headers_ = std::move(headers);
    }

    // The events waiting for the database on the local disk (event_spool.h); none until the
    // program attaches them beside the spool. Once attached, every event of the log goes there
    // and wakes the writer (journal_appended), after the weighings appended before it.
    event_spool* spooled_events() const { return spooled_events_.get(); }
    void attach_event_spool(std::unique_ptr<event_spool> events);

    // Journal first: while a writer of its own stores the spool (console/database_writer),
    // every weighing goes into the spool and `appended` wakes the writer; no weighing is stored
    // on this connection. Empty `appended` ends it.
    void write_through_journal(std::function<void()> appended) {
        journal_appended_ = std::move(appended);
    }
    bool journal_first() const { return static_cast<bool>(journal_appended_); }
    void journal_appended() const {
        if (journal_appended_)
            journal_appended_();
    }

private:
    std::function<void()> journal_appended_;
    std::unique_ptr<weighing_spool> spool_;
    record_seals seals_;
    event_log events_;
    std::unique_ptr<header_spool> headers_;
    std::unique_ptr<event_spool> spooled_events_;
    bool server_unreachable_ = false;
};

} // namespace quilm
