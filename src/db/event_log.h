// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/reader_connection.h"
#include "db/seals.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

namespace quilm {

class database_engine;

// What an event of the log is about; its code stands in udalosti.Druh, and its name is shown.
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

// The code stored in udalosti.Druh, the same in every language: "session_start".
QString event_kind_code(event_kind kind);
// The name shown, in the operator's language: "START vážení", "Weighing START".
QString event_kind_name(event_kind kind);
// Every name in the order of the kinds, for a filter.
QStringList event_kind_names();
// Every text Druh holds for the kind: its code, and the Czech and English names rows stored
// before codes were stored carry.
QStringList stored_event_kinds(event_kind kind);
// The kind of a stored Druh; none for a text of no kind.
std::optional<event_kind> event_kind_of_stored(const QString& stored);

// The event log of this program (line): one row of udalosti per event, with its time, the
// program number, its kind and its text, sealed and chained like the weighings (per program, in
// the order of Poradi). Unsealed until the seals have a key.
class event_log {
public:
    event_log(const QSqlDatabase& db, const database_engine& engine, std::int32_t program_number,
              record_seals& seals);

    // Records one event, taken now. Written through the journal (write_through), it is on the
    // local disk when this returns and a writer of its own stores it; `closes` names the
    // session whose chain a STOP closes there. Otherwise it is written at once in a transaction
    // of its own, after any still waiting; while the log is held, or when the database refuses,
    // it waits (in memory) for the next record, in order. database_error when the database
    // refuses (the event then waits) or the journal cannot take it.
    void record(event_kind kind, const QString& text, const QString& closes = {});
    // From now on every event goes to `journal` instead (taken at its time, with its kind, text
    // and the session it closes); empty `journal` ends it.
    using journal_sink = std::function<void(const QDateTime& time, event_kind kind,
                                            const QString& text, const QString& closes)>;
    void write_through(journal_sink journal) { journal_ = std::move(journal); }
    bool journaled() const { return static_cast<bool>(journal_); }

    // What a writer of the journal does with an event taken earlier: stores it in a transaction
    // of its own, after the closing of `closes`'s chain when one is named (its count and seal
    // then end the text). `trying` is told the place (Poradi) the event is going to take before
    // anything is written, to note it where a later look-up (holds_at) finds it.
    // database_error when the database refuses; nothing of it is then stored.
    void store_taken(const QDateTime& time, event_kind kind, const QString& text,
                     const QString& closes, const std::function<void(std::int64_t)>& trying);
    // Whether the log holds an event of the kind at `place` whose text begins with `text`.
    bool holds_at(std::int64_t place, event_kind kind, const QString& text);
    // Held while the server cannot be reached: events wait instead of waiting for the network.
    void hold(bool held) { held_ = held; }
    // Events taken but not written yet.
    std::size_t waiting() const { return waiting_.size(); }

    std::int32_t program_number() const { return program_number_; }
    // Drops the prepared statements before the connection is opened again.
    void release();

private:
    struct taken_event {
        QDateTime time;
        event_kind kind;
        QString text;
    };

    chain_link stored_last_link();
    void write(const taken_event& event);

    QSqlDatabase db_;
    const database_engine& engine_;
    std::int32_t program_number_;
    record_seals& seals_;
    QSqlQuery last_link_;
    QSqlQuery insert_;
    journal_sink journal_;
    std::deque<taken_event> waiting_;
    bool held_ = false;
};

// Whether an event's stored kind (udalosti.Druh) is `kind`, in the program's language or in the
// Czech it is first written in.
bool is_event_kind(const QString& stored, event_kind kind);

// The reference a START or STOP event of a session names ("Váha 7, reference „K-1“, ..."); none
// when the text names none.
std::optional<QString> session_reference_in_event(const QString& text);

// What a STOP event tells of the closing of its session's chain: after the session's own text,
// the number of its weighings and the closing's seal (short_seal), or why no closing could be
// written.
QString closing_event_text(const record_seals::closing& closing);
QString closing_not_written_event_text(const QString& reason);

// What the event log tells of a session, by its START and STOP events: whether it names the
// session, when it first started it, whether its last one is a STOP, and the closing that STOP
// counts (none for a STOP without one: written before closings were, or when none could be).
struct session_in_log {
    bool named = false;
    QDateTime first_started;
    bool stopped = false;
    std::optional<std::int64_t> closing_weighings;
    QString closing_seal; // short_seal of the closing
};
session_in_log read_session_in_log(reader_connection& reader, const QString& reference,
                                   const cancel_flag& cancelled);

// The references of the sessions the log started from `from` up to `to`, in the order of their
// START, each once.
QStringList sessions_started_in_log(reader_connection& reader, const QDateTime& from,
                                    const QDateTime& to, const cancel_flag& cancelled);

// The sealed text of an event from its stored values.
std::string event_text(std::int64_t place, const QDateTime& time, std::int32_t program,
                       const QString& kind, const QString& text);

} // namespace quilm
