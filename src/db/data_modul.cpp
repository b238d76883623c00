// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/data_modul.h"

#include "db/database_error.h"
#include "db/sql_support.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(data_modul)
};

// Takes the location by value, so the caller's copy keeps its own client_name.
database_location named_for_line(database_location where, std::int32_t program_number) {
    where.client_name = line_client_name(program_number);
    return where;
}

// Opens the connection for the writer; database_error naming the file or data source, since
// the driver's text rarely says which it could not open.
sql_connection open_writer(const database_location& where, const database_engine& engine) {
    try {
        return sql_connection(engine, connection_role::writer);
    } catch (const database_error& error) {
        throw database_error(context::tr("Databáze %1: %2").arg(where.name, error.message()));
    }
}

} // namespace

// Each member is built from the one before it: the named location, the engine made for it, the
// open connection, then its handle. The initialisers read this->where because the parameter of the
// same name lacks the client name set by named_for_line.
TData_modul::connection::connection(const database_location& where, std::int32_t program_number)
    : where(named_for_line(where, program_number))
    , engine(database_engine::create(this->where))
    , open(open_writer(this->where, *engine))
    , db(open.db()) {
    try {
        engine->prepare(db, program_number);
    } catch (const database_error& error) {
        // The members are already built here, so throwing from the constructor's body still
        // destroys them, the opened connection included.
        throw database_error(context::tr("Databáze %1: %2").arg(this->where.name, error.message()));
    }
}

// connection_ has to be built first, since the tables, queries, seals_ and events_ all take its
// handle; events_ also takes seals_.
TData_modul::TData_modul(const database_location& where, std::int32_t program_number,
                         QObject* parent)
    : QObject(parent)
    , connection_(where, program_number)
    , tabulka_vyrobky(connection_.db, {QStringLiteral("vyrobky")})
    , tabulka_pracovnici(connection_.db, {QStringLiteral("osoby")})
    , tabulky_nastaveni(connection_.db,
                        {QStringLiteral("Vahy_nastaveni"), QStringLiteral("Program_nastaveni")})
    , Obecne_dotazy(connection_.db, *connection_.engine)
    , Dotazy_vypoctu_vazeni(connection_.db, *connection_.engine)
    , ulozeni_hmotnosti(connection_.db, *connection_.engine)
    , Dotazy_vypoctu(connection_.db, *connection_.engine)
    , seals_(connection_.db, *connection_.engine)
    , events_(connection_.db, *connection_.engine, program_number, seals_) {
    // The recorders are set before the first open, so that a change made through any of the three
    // tables becomes a data_change event. Only two tables are opened here; tabulky_nastaveni stays
    // closed.
    for (table_dataset* table : {&tabulka_vyrobky, &tabulka_pracovnici, &tabulky_nastaveni}) {
        table->set_change_recorder([this](const row_change& change) {
            events_.record(event_kind::data_change, row_change_text(change));
        });
    }
    tabulka_vyrobky.open();
    tabulka_pracovnici.open();
}

TData_modul::~TData_modul() = default;

void TData_modul::in_transaction(const std::function<void()>& work) {
    run_in_transaction(connection_.db, work);
}

// Logs at most one event per start: a new mark comes before a listing, and a listing before a
// renewed mark. When none of the three happened, nothing is logged.
void TData_modul::start_sealing(seal_key key, record_seals::key_origin origin) {
    const record_seals::begun begun = seals_.start(std::move(key), origin);
    if (begun.marked) {
        events_.record(event_kind::sealing, context::tr("Pečetění záznamů zahájeno."));
    } else if (begun.listed) {
        // Once, for a database whose sealing began before the sessions were listed.
        events_.record(
            event_kind::sealing,
            context::tr("Sepsány relace uložené před zahájením pečetění: %1.").arg(*begun.listed));
    } else if (begun.mark_renewed) {
        events_.record(event_kind::sealing,
                       context::tr("Značka zahájení pečetění v databázi chyběla a byla zapsána "
                                   "znovu; relace bez pečetí se jeví jako změněné."));
    }
}

// Takes ownership of the spool. A null one detaches it: events_ is then given an empty function
// instead of the writer below.
void TData_modul::attach_event_spool(std::unique_ptr<event_spool> events) {
    spooled_events_ = std::move(events);
    if (!spooled_events_) {
        events_.write_through({});
        return;
    }
    // Runs at each event and reads spool_ then, not when attached, so a weighing spool that comes
    // or goes later is respected. Each event carries the position of the last weighing appended
    // before it, or a default position without a weighing spool.
    events_.write_through([this](const QDateTime& time, event_kind kind, const QString& text,
                                 const QString& closes) {
        spooled_events_->append(
            {.time = time,
             .kind = kind,
             .text = text,
             .after = spool_ ? spool_->last_appended() : weighing_spool::position{},
             .closes = closes});
        journal_appended();
    });
}

// isOpen() tells only what the driver believes; the query makes the server answer, which shows a
// connection that has broken since.
bool TData_modul::connection_works() {
    QSqlQuery probe(connection_.db);
    return connection_.db.isOpen() && probe.exec(QStringLiteral("SELECT 1"));
}

// Prepared statements belong to the old connection, so they are released before it is reopened.
void TData_modul::reconnect() {
    QSqlDatabase& db = connection_.db;
    ulozeni_hmotnosti.release();
    seals_.release();
    events_.release();
    connection_.open.reopen();
    try {
        connection_.engine->session_settings(db);
    } catch (...) {
        // Without its session settings the connection must not stay in use; once closed,
        // connection_works() reports false.
        db.close();
        throw;
    }
    for (table_dataset* table : {&tabulka_vyrobky, &tabulka_pracovnici, &tabulky_nastaveni}) {
        // Only an open table in browse state is read again; one in another state is left as it
        // stands. The row is restored by its number, so if rows were added or removed meanwhile,
        // row 4 may be a different record.
        if (table->is_open() && table->state() == dataset_state::browse) {
            const int row = table->current_row();
            table->close();
            table->open();
            table->set_current_row(row);
        }
    }
    // Reached only when every step above succeeded; an exception leaves the flag as it was.
    set_server_unreachable(false);
}

void TData_modul::backup(const QString& path_db, const QString& target) {
    connection_.engine->backup(connection_.db, path_db, target);
}

} // namespace quilm
