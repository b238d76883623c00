// SPDX-License-Identifier: GPL-3.0-or-later
// What every connection to a PostgreSQL server is opened with.

#include "db/engine_postgres.h"

namespace quilm {
namespace {

// A value of a libpq connection string: in single quotes, with \ and ' escaped.
QString quoted(const QString& value) {
    QString text = value;
    // Backslashes go first: a\'b becomes a\\\'b. In the other order the backslash put before a
    // quote would itself be doubled, and the quote would end the value early.
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + text + u'\'';
}

QString option(const char* key, const QString& value) {
    return QLatin1String(key) + u'=' + quoted(value);
}

} // namespace

QStringList postgres_options(const database_location& where, connection_role role) {
    // Keepalive times are in seconds: 2 idle, then 2 probes 1 apart, make about 4.
    // tcp_user_timeout counts milliseconds.
    QStringList options{
        option("connect_timeout", QString::number(postgres_connect_timeout_seconds)),
        option("keepalives", QStringLiteral("1")),
        option("keepalives_idle", QStringLiteral("2")),
        option("keepalives_interval", QStringLiteral("1")),
        option("keepalives_count", QStringLiteral("2")),
        option("tcp_user_timeout", QStringLiteral("3000")),
    };
    if (!where.client_name.isEmpty()) {
        options.append(option("application_name", where.client_name));
    }
    if (role == connection_role::reader) {
        options.append(option("target_session_attrs", QStringLiteral("any")));
        // The server applies this at session start, so pg_dump, which connects with a reader's
        // string, also gets read-only transactions.
        options.append(option("options", QStringLiteral("-cdefault_transaction_read_only=on")));
    } else {
        // When none of the named servers accepts writes, opening fails instead of settling for a
        // standby.
        options.append(option("target_session_attrs", QStringLiteral("read-write")));
    }
    return options;
}

QString postgres_connection_string(const database_location& where, connection_role role) {
    QStringList parts;
    const auto add = [&parts](const char* key, const QString& value) {
        // A key left out lets libpq use its own default; port 0 arrives here as empty text for
        // that reason.
        if (!value.isEmpty()) {
            parts.append(option(key, value));
        }
    };
    add("host", where.server);
    add("port", where.port > 0 ? QString::number(where.port) : QString());
    add("user", where.user);
    add("dbname", where.name);
    // A libpq string separates its pairs by spaces; configure joins the same options with
    // semicolons for Qt.
    return (parts + postgres_options(where, role)).join(u' ');
}

} // namespace quilm
