// SPDX-License-Identifier: GPL-3.0-or-later
// Compares the statement guard of the data sources (single_statement, SQLite's dialect) with
// SQLite itself, which compiles a text's first statement and tells where the rest begins. Where
// SQLite compiles a statement and only blanks and comments follow, the guard lets the text run;
// where anything else follows, the guard refuses it, so that a driver that runs the statements
// of a text one after another never runs a second one. A text whose first statement SQLite
// cannot compile runs nothing, whatever the guard says.
#include "db/database_error.h"
#include "db/sql_lexer.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

namespace {

// What SQLite makes of a text.
enum class sqlite_reading { no_statement, fails, one_statement, one_trigger, more_follows };

int note_trigger(void* creates, int action, const char*, const char*, const char*, const char*) {
    if (action == SQLITE_CREATE_TRIGGER || action == SQLITE_CREATE_TEMP_TRIGGER) {
        *static_cast<bool*>(creates) = true;
    }
    return SQLITE_OK;
}

sqlite3* database() {
    static sqlite3* connection = [] {
        sqlite3* opened = nullptr;
        sqlite3_open(":memory:", &opened);
        sqlite3_exec(opened, "CREATE TABLE t (a, b); CREATE TABLE osoby (ID, Prijmeni)", nullptr,
                     nullptr, nullptr);
        return opened;
    }();
    return connection;
}

// True when the text from `from` to `end` holds nothing SQLite would compile or refuse.
bool only_blanks(sqlite3* connection, const char* from, const char* end) {
    while (from < end) {
        sqlite3_stmt* next = nullptr;
        const char* after = nullptr;
        const int rc =
            sqlite3_prepare_v2(connection, from, static_cast<int>(end - from), &next, &after);
        sqlite3_finalize(next);
        if (rc != SQLITE_OK || next != nullptr || after <= from) {
            return false;
        }
        from = after;
    }
    return true;
}

sqlite_reading read_by_sqlite(const QByteArray& text) {
    sqlite3* connection = database();
    const char* from = text.constData();
    const char* const end = from + text.size();
    while (from < end) {
        sqlite3_stmt* first = nullptr;
        const char* tail = nullptr;
        bool creates_trigger = false;
        sqlite3_set_authorizer(connection, note_trigger, &creates_trigger);
        const int rc =
            sqlite3_prepare_v2(connection, from, static_cast<int>(end - from), &first, &tail);
        sqlite3_set_authorizer(connection, nullptr, nullptr);
        sqlite3_finalize(first);
        if (rc != SQLITE_OK) {
            return sqlite_reading::fails;
        }
        if (first != nullptr) {
            if (!only_blanks(connection, tail, end)) {
                return sqlite_reading::more_follows;
            }
            return creates_trigger ? sqlite_reading::one_trigger : sqlite_reading::one_statement;
        }
        if (tail <= from) {
            break;
        }
        from = tail;
    }
    return sqlite_reading::no_statement;
}

bool guard_refuses(const QString& text) {
    try {
        quilm::single_statement(text, quilm::sql_dialect::standard);
        return false;
    } catch (const quilm::database_error&) {
        return true;
    }
}

[[noreturn]] void disagree(const char* what, const QByteArray& text) {
    std::fprintf(stderr, "%s: [%s]\n", what, text.constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The text as the window hands it over: SQLite reads it up to a NUL, and a byte that is no
    // UTF-8 arrives as a replacement character.
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    bytes.truncate(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0'));
    const QString text = QString::fromUtf8(bytes);
    const QByteArray sent = text.toUtf8();
    switch (read_by_sqlite(sent)) {
    case sqlite_reading::one_statement:
        if (guard_refuses(text)) {
            disagree("one statement refused", sent);
        }
        break;
    case sqlite_reading::more_follows:
        if (!guard_refuses(text)) {
            disagree("several statements let through", sent);
        }
        break;
    case sqlite_reading::one_trigger:
    case sqlite_reading::no_statement:
    case sqlite_reading::fails:
        break;
    }
    return 0;
}
