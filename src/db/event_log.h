// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/seals.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace quilm {

class database_engine;

// What an event of the log is about; its Czech name stands in udalosti.Druh.
enum class event_kind {
    program_start,
    program_end,
    link_lost,
    link_restored,
    session_start,
    session_stop,
    data_change,
    backup,
    protocol_print,
    query,
    sealing,
};

QString event_kind_name(event_kind kind);
// Every name in the order of the kinds, for a filter.
QStringList event_kind_names();

// The event log of this program (line): one row of udalosti per event, with its time, the
// program number, its kind and its text, sealed and chained like the weighings (per program, in
// the order of Poradi). Unsealed until the seals have a key.
class event_log {
public:
    event_log(const QSqlDatabase& db, const database_engine& engine, std::int32_t program_number,
              record_seals& seals);

    // Writes one event now, in a transaction of its own. database_error when it cannot.
    void record(event_kind kind, const QString& text);

    std::int32_t program_number() const { return program_number_; }

private:
    chain_link stored_last_link();

    QSqlDatabase db_;
    const database_engine& engine_;
    std::int32_t program_number_;
    record_seals& seals_;
    QSqlQuery last_link_;
    QSqlQuery insert_;
};

// The sealed text of an event from its stored values.
std::string event_text(std::int64_t place, const QDateTime& time, std::int32_t program,
                       const QString& kind, const QString& text);

} // namespace quilm
