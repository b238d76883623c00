// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/session_check.h"

#include "db/reader_connection.h"
#include "db/seal_text.h"
#include "db/seals.h"

#include <QStringList>

#include <exception>
#include <thread>

namespace quilm {
namespace {

const QString select_session_seals = QStringLiteral(
    "SELECT druh, Typ_vazeni, Cislo_vazeni, pecet FROM pecete WHERE reference = :reference AND "
    "druh < 2 ORDER BY poradi");
const QString select_events = QStringLiteral(
    "SELECT Poradi, Cas, Cislo_programu, Druh, Text, Pecet FROM udalosti WHERE Cislo_programu = "
    ":program ORDER BY Poradi");

chain_verdict without_key() {
    chain_verdict verdict;
    verdict.state = chain_state::no_key;
    return verdict;
}

template <typename Columns>
QString column_list(const Columns& columns) {
    QStringList names;
    for (const sealed_column& column : columns) {
        names << QString::fromLatin1(column.name);
    }
    return names.join(QStringLiteral(", "));
}

template <typename Columns>
int column_index(const Columns& columns, std::string_view name) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (name == columns[c].name) {
            return static_cast<int>(c);
        }
    }
    return -1;
}

std::int64_t integer_of(const cell_view& cell) {
    switch (cell.kind) {
    case cell_view::type::integer:
        return cell.integer;
    case cell_view::type::real:
        return static_cast<std::int64_t>(cell.real);
    default:
        return 0;
    }
}

void read_seal(const cell_view& cell, stored_seal& into) {
    if (cell.kind != cell_view::type::text) {
        return;
    }
    if (const std::optional<seal_bytes> seal = seal_from_hex(cell.text)) {
        into.seal = *seal;
        into.readable = true;
    }
}

// The moment the records began to be sealed under the key, in the sealed form of dates; empty
// when no mark of it verifies (then no record counts as stored before it).
std::string sealing_start(QSqlDatabase& db, const database_engine& engine, const seal_key& key) {
    std::string earliest;
    engine.visit_rows(db, select_sealing_marks, {}, [&](std::span<const cell_view> row) {
        const std::string when =
            row[0].kind == cell_view::type::text ? sealed_time(row[0].text) : std::string();
        const QByteArray stored =
            seal_bytes_from_hex(row[1].kind == cell_view::type::text ? row[1].text : "");
        if (when.empty() || stored.isEmpty()) {
            return;
        }
        const QDateTime moment = QDateTime::fromString(QString::fromStdString(when),
                                                       QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (seal_of(key, sealing_start_text(moment), {}) == stored &&
            (earliest.empty() || when < earliest)) {
            earliest = when;
        }
    });
    return earliest;
}

// The records of one table of a session, each with its sealed text; one stored strictly before
// `start` (by its column `time_column`) counts as stored before sealing began.
template <typename Columns>
void read_records(QSqlDatabase& db, const database_engine& engine, const QString& sql,
                  const QString& reference, std::string_view kind_name, record_kind kind,
                  const Columns& columns, const char* time_column, const std::string& start,
                  std::vector<sealed_record>& into) {
    const int time = column_index(columns, time_column);
    const int type = column_index(columns, "Typ_vazeni");
    const int number = column_index(columns, "Cislo_vazeni");
    sealed_text text(kind_name);
    engine.visit_rows(db, sql, {{QStringLiteral(":reference"), reference}},
                      [&](std::span<const cell_view> row) {
                          text.restart(kind_name);
                          std::size_t time_at = 0;
                          for (std::size_t c = 0; c < columns.size(); ++c) {
                              if (static_cast<int>(c) == time) {
                                  time_at = text.size();
                              }
                              text.add(columns[c].kind, row[c]);
                          }
                          sealed_record& record = into.emplace_back();
                          record.id.kind = kind;
                          record.text = text.bytes();
                          if (type >= 0) {
                              record.id.type = integer_of(row[static_cast<std::size_t>(type)]);
                              record.id.number = integer_of(row[static_cast<std::size_t>(number)]);
                          }
                          // The date as it stands in the sealed text, up to its separator.
                          const std::string_view sealed_date =
                              std::string_view(record.text).substr(time_at, start.size());
                          record.before_sealing = !start.empty() && sealed_date < start;
                      });
}

std::vector<sealed_record> read_session_records(QSqlDatabase& db, const database_engine& engine,
                                                const QString& reference,
                                                const std::string& start) {
    std::vector<sealed_record> records;
    read_records(db, engine,
                 QStringLiteral("SELECT %1 FROM vazeni_hlavicka WHERE reference = :reference")
                     .arg(column_list(header_columns)),
                 reference, "vazeni_hlavicka", record_kind::header, header_columns, "datum", start,
                 records);
    // Weighings carry their minute only: one of the minute in which sealing began may have been
    // stored after it.
    const std::string start_minute = start.empty() ? start : start.substr(0, 17) + "00";
    read_records(db, engine,
                 QStringLiteral("SELECT %1 FROM vazeni WHERE reference = :reference")
                         .arg(column_list(weighing_columns)) +
                     engine.insertion_order(),
                 reference, "vazeni", record_kind::weighing, weighing_columns, "Datum_cas",
                 start_minute, records);
    return records;
}

std::vector<stored_seal> read_session_seals(QSqlDatabase& db, const database_engine& engine,
                                            const QString& reference) {
    std::vector<stored_seal> seals;
    engine.visit_rows(db, select_session_seals, {{QStringLiteral(":reference"), reference}},
                      [&](std::span<const cell_view> row) {
                          const bool weighing = integer_of(row[0]) == 1;
                          stored_seal& seal = seals.emplace_back();
                          seal.id = {.kind = weighing ? record_kind::weighing : record_kind::header,
                                     .type = weighing ? integer_of(row[1]) : 0,
                                     .number = weighing ? integer_of(row[2]) : 0};
                          read_seal(row[3], seal);
                      });
    return seals;
}

} // namespace

chain_verdict check_session(QSqlDatabase& db, const database_engine& engine, const seal_key* key,
                            const QString& reference) {
    if (key == nullptr) {
        return without_key();
    }
    const std::string start = sealing_start(db, engine, *key);
    const std::vector<sealed_record> records = read_session_records(db, engine, reference, start);
    return check_chain(*key, records, read_session_seals(db, engine, reference));
}

chain_verdict check_session(const database_location& where, const seal_key* key,
                            const QString& reference) {
    if (key == nullptr) {
        return without_key();
    }
    reader_connection rows(where);
    const std::string start = sealing_start(rows.db(), rows.engine(), *key);
    std::vector<stored_seal> seals;
    std::exception_ptr failure;
    std::vector<sealed_record> records;
    {
        const std::jthread second([&] {
            try {
                reader_connection connection(where);
                seals = read_session_seals(connection.db(), connection.engine(), reference);
            } catch (...) {
                failure = std::current_exception();
            }
        });
        records = read_session_records(rows.db(), rows.engine(), reference, start);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    return check_chain(*key, records, seals);
}

chain_verdict check_event_log(QSqlDatabase& db, const database_engine& engine, const seal_key* key,
                              std::int32_t program_number) {
    if (key == nullptr) {
        return without_key();
    }
    const std::string start = sealing_start(db, engine, *key);
    std::vector<sealed_record> records;
    std::vector<stored_seal> seals;
    sealed_text text("udalosti");
    engine.visit_rows(
        db, select_events, {{QStringLiteral(":program"), program_number}},
        [&](std::span<const cell_view> row) {
            text.restart("udalosti");
            for (std::size_t c = 0; c < event_columns.size(); ++c) {
                text.add(event_columns[c].kind, row[c]);
            }
            const record_id id{.kind = record_kind::event, .type = 0, .number = integer_of(row[0])};
            const bool before = !start.empty() && row[1].kind == cell_view::type::text &&
                                sealed_time(row[1].text) < start;
            records.push_back({.id = id, .text = text.bytes(), .before_sealing = before});
            // An event without a seal is a record without one, as a weighing without its row
            // in pecete.
            if (row[5].kind == cell_view::type::text) {
                stored_seal& seal = seals.emplace_back();
                seal.id = id;
                read_seal(row[5], seal);
            }
        });
    return check_chain(*key, records, seals);
}

} // namespace quilm
