// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/sqlite_result.h"

#include "db/database_error.h"
#include "db/query_result.h"

#include <QSqlDriver>
#include <sqlite3.h>
#include <string_view>

namespace quilm {

namespace {

// Runs one SQL text directly through the SQLite C interface, on the connection a Qt database
// object already has open, and gathers the whole result in memory. read_sqlite_query borrows the
// handle, compiles the text in a statement, binds the named values, steps through the rows and
// hands names and cells over in one go. Failures leave as database_error, and the statement object
// finalizes its handle on the way out. The connection stays Qt's and is not closed here.
sqlite3* handle_of(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    // The driver hands its pointer over inside a QVariant, so the type name is checked before the
    // cast; another driver's handle or a null pointer ends in the exception below.
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        if (sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData())) {
            return connection;
        }
    }
    throw database_error(QStringLiteral("Spojení s databází SQLite není otevřeno."));
}

// SQLite's message belongs to the connection and later calls overwrite it, so this must run before
// anything else uses the connection. The text is copied into the exception.
[[noreturn]] void throw_sqlite_error(sqlite3* connection) {
    throw database_error(QString::fromUtf8(sqlite3_errmsg(connection)));
}

class statement {
public:
    statement(sqlite3* connection, const QString& sql) {
        const QByteArray text = sql.toUtf8();
        // The null last argument drops the position where compiling stopped, so only the first
        // statement of the text is compiled. On an error SQLite leaves handle_ null, so nothing
        // leaks although the destructor does not run.
        if (sqlite3_prepare_v2(connection, text.constData(), static_cast<int>(text.size()),
                               &handle_, nullptr) != SQLITE_OK) {
            throw_sqlite_error(connection);
        }
    }
    ~statement() { sqlite3_finalize(handle_); }
    statement(const statement&) = delete;
    statement& operator=(const statement&) = delete;

    // Null for a text without a statement (blanks or a comment only).
    sqlite3_stmt* get() const { return handle_; }

private:
    sqlite3_stmt* handle_ = nullptr;
};

void bind(sqlite3* connection, sqlite3_stmt* st, const QString& name, const QVariant& value) {
    // The name has to include its sign, as in ":id", because SQLite matches the whole spelling.
    // Indexes start at 1, so 0 means there is no such parameter.
    const int index = sqlite3_bind_parameter_index(st, name.toUtf8().constData());
    if (index == 0) {
        throw database_error(QStringLiteral("Dotaz nemá parametr %1.").arg(name));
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
            // SQLITE_TRANSIENT makes SQLite copy the bytes during the call; the local buffer is
            // gone by the time the statement is stepped.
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
        // The text is read before its length, since sqlite3_column_text may convert the value and
        // change the byte count. The view is valid only until the next step, hence the copy kept
        // in last.
        const std::string_view bytes(text,
                                     static_cast<std::size_t>(sqlite3_column_bytes(st, column)));
        // The validity check matters for an empty first text: its bytes equal the initial empty
        // bytes, and without the check an invalid value would be returned. A null between two
        // equal texts does not break the sharing.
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

} // namespace

int read_sqlite_query(QSqlDatabase& db, const QString& sql, const bound_values& bound,
                      query_result& into) {
    sqlite3* connection = handle_of(db);
    const statement st(connection, sql);
    int affected = -1;
    QStringList names;
    // Cells lie row after row: with 2 columns, column 1 of row 3 (both counted from 0) is cell 7.
    std::vector<QVariant> cells;
    if (st.get() != nullptr) {
        for (const auto& [name, value] : bound) {
            bind(connection, st.get(), name, value);
        }
        const int width = sqlite3_column_count(st.get());
        for (int c = 0; c < width; ++c) {
            names.append(QString::fromUtf8(sqlite3_column_name(st.get(), c)));
        }
        std::vector<text_column> last(static_cast<std::size_t>(width));
        for (;;) {
            const int rc = sqlite3_step(st.get());
            if (rc == SQLITE_DONE) {
                break;
            }
            if (rc != SQLITE_ROW) {
                throw_sqlite_error(connection);
            }
            for (int c = 0; c < width; ++c) {
                cells.push_back(read_cell(st.get(), c, last[static_cast<std::size_t>(c)]));
            }
        }
        // The count is asked for only when the statement could write, so a plain SELECT returns
        // -1, as does a text without a statement.
        if (!sqlite3_stmt_readonly(st.get())) {
            affected = sqlite3_changes(connection);
        }
    }
    // The result is handed over only after the last step succeeded, so an error halfway leaves
    // into as it was.
    into.assign(std::move(names), std::move(cells));
    return affected;
}

} // namespace quilm
