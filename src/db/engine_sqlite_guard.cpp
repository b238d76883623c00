// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/engine_sqlite_guard.h"

#include "db/operator_statement.h"

#include <QCoreApplication>
#include <algorithm>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(engine_sqlite_guard)
};

bool is_schema_action(int action) {
    switch (action) {
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_ALTER_TABLE:
    case SQLITE_REINDEX:
    case SQLITE_ANALYZE:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
        return true;
    default:
        return false;
    }
}

QString text_of(const char* name) {
    return name == nullptr ? QString() : QString::fromUtf8(name);
}

// The settings of the station's connection that a typed statement may not change: the one that
// lets statements write the schema table, and those that keep a weighing on disk once stored.
bool is_guarded_setting(const QString& pragma) {
    for (const char* name : {"writable_schema", "synchronous", "journal_mode"}) {
        if (pragma.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// Why a guarded statement may not do `action`, or an empty text when it may. The arguments are
// SQLite's: for a row change the table; for an index or trigger its name and its table; for
// ALTER TABLE the database and the table; for a pragma its name and its value.
QString guard_refusal(int action, const QString& first, const QString& second) {
    switch (action) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_DROP_TABLE:
        return is_record_table(first) ? first : QString();
    case SQLITE_ALTER_TABLE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TRIGGER:
        return is_record_table(second) ? second : QString();
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_TEMP_TRIGGER:
        // A trigger runs later inside the station's own statements, where nothing guards it.
        return context::tr("Dotaz odmítnut: spouště (TRIGGER) nelze z této stránky zakládat; "
                           "nic nebylo provedeno.");
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_VIEW:
        // The page runs on the station's connection: a temporary table would stay there and
        // could stand in for a table of the same name in the station's statements.
        return context::tr("Dotaz odmítnut: dočasné tabulky a pohledy nelze z této stránky "
                           "zakládat; nic nebylo provedeno.");
    case SQLITE_ATTACH:
        // An attached file would stay in the station's connection, under a name of its own for
        // the same database file too.
        return context::tr("Dotaz odmítnut: databáze se z této stránky nepřipojují (ATTACH); "
                           "nic nebylo provedeno.");
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        // A transaction left open would hold the weighings stored meanwhile, and a rollback
        // would take them back.
        return context::tr("Dotaz odmítnut: transakce se z této stránky neřídí, každý dotaz "
                           "se provede sám; nic nebylo provedeno.");
    case SQLITE_PRAGMA:
        return !second.isEmpty() && is_guarded_setting(first)
                   ? context::tr("Dotaz odmítnut: nastavení %1 spojení stanice nelze z této "
                                 "stránky měnit; nic nebylo provedeno.")
                         .arg(first)
                   : QString();
    default:
        return {};
    }
}

// An action of VACUUM's own statements while it runs.
bool is_vacuum_step(int action, const char* database) {
    return action == SQLITE_TRANSACTION || action == SQLITE_ATTACH || action == SQLITE_DETACH ||
           qstrcmp(database, "vacuum_db") == 0;
}

int note_action(void* into, int action, const char* first, const char* second, const char* database,
                const char*) {
    auto& actions = *static_cast<statement_actions*>(into);
    const bool row_change =
        action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE;
    actions.changes_rows = actions.changes_rows || row_change;
    actions.changes_schema = actions.changes_schema || is_schema_action(action);
    if (!actions.guarded || (actions.running && is_vacuum_step(action, database))) {
        return SQLITE_OK;
    }
    const QString refusal = guard_refusal(action, text_of(first), text_of(second));
    if (!refusal.isEmpty()) {
        if (actions.refusal.isEmpty()) {
            actions.refusal = is_record_table(refusal) ? record_table_refusal(refusal) : refusal;
        }
        return SQLITE_DENY;
    }
    const QString table = text_of(first);
    if (row_change && !table.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) {
        const std::pair<QString, QString> written{text_of(database), table};
        if (std::find(actions.written.begin(), actions.written.end(), written) ==
            actions.written.end()) {
            actions.written.push_back(written);
        }
    }
    return SQLITE_OK;
}

} // namespace

authorizer::authorizer(sqlite3* connection, statement_actions& actions)
    : connection_(connection) {
    sqlite3_set_authorizer(connection, note_action, &actions);
}

authorizer::~authorizer() {
    sqlite3_set_authorizer(connection_, nullptr, nullptr);
}

} // namespace quilm
