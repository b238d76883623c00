// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/session_check.h"

#include "db/event_log.h"
#include "db/seal_text.h"
#include "db/seal_verifier.h"
#include "db/seals.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <exception>
#include <future>
#include <utility>
#include <thread>

namespace quilm {
namespace {

const QString select_session_seals = QStringLiteral(
    "SELECT druh, Typ_vazeni, Cislo_vazeni, pecet FROM pecete WHERE reference = :reference AND "
    "druh IN (0, 1, 4) ORDER BY poradi");
const QString select_events = QStringLiteral(
    "SELECT Poradi, Cas, Cislo_programu, Druh, Text, Pecet FROM udalosti WHERE Cislo_programu = "
    ":program ORDER BY Poradi");

// A sink that hands every row to a function.
template <typename Row>
class each_row final : public row_sink {
public:
    explicit each_row(Row row)
        : row_(std::move(row)) {}
    void row(const row_view& row) override { row_(row); }

private:
    Row row_;
};

template <typename Row>
void stream(reader_connection& reader, const QString& sql, const bound_values& bound,
            const cancel_flag& cancelled, Row row) {
    each_row<Row> sink(std::move(row));
    reader.stream(sql, bound, sink, cancelled);
}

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

// The text of a value, the bytes the engine holds or its driver's value as UTF-8.
std::string text_of(const row_view& row, int column) {
    if (const std::optional<std::string_view> raw = row.raw_text(column)) {
        return std::string(*raw);
    }
    return row.is_null(column) ? std::string() : row.value(column).toString().toStdString();
}

// A date of a row in the sealed form, empty when it is none.
std::string sealed_date(const row_view& row, int column) {
    if (row.is_null(column)) {
        return {};
    }
    sealed_text text("");
    text.add(value_kind::time, row, column);
    // The text holds the separator after the kind, then the date and its separator.
    const std::string& bytes = text.bytes();
    return bytes.size() > 2 && bytes[1] != '?' ? bytes.substr(1, bytes.size() - 2) : std::string();
}

void read_seal(const row_view& row, int column, stored_seal& into) {
    if (row.is_null(column)) {
        return;
    }
    const std::optional<std::string_view> raw = row.raw_text(column);
    const std::string text = raw ? std::string() : text_of(row, column);
    if (const std::optional<seal_bytes> seal = seal_from_hex(raw ? *raw : text)) {
        into.seal = *seal;
        into.readable = true;
    }
}

// The moment the records began to be sealed under the key, in the sealed form of dates (empty
// when no mark of it verifies: then no record counts as stored before it), and whether a mark
// says the sessions stored before it are listed.
struct sealing_begun {
    std::string start;
    bool with_list = false;
};

sealing_begun sealing_start(reader_connection& reader, const seal_key& key,
                            const cancel_flag& cancelled) {
    sealing_begun begun;
    stream(reader, select_sealing_marks, {}, cancelled, [&](const row_view& row) {
        const std::string when = sealed_date(row, 0);
        const QByteArray stored = seal_bytes_from_hex(text_of(row, 1));
        if (when.empty() || stored.isEmpty()) {
            return;
        }
        const QDateTime moment = QDateTime::fromString(QString::fromStdString(when),
                                                       QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const bool with_list =
            seal_of(key, sealing_start_text(moment, mark_form::with_list), {}) == stored;
        if (!with_list &&
            seal_of(key, sealing_start_text(moment, mark_form::before_lists), {}) != stored) {
            return;
        }
        begun.with_list = begun.with_list || with_list;
        if (begun.start.empty() || when < begun.start) {
            begun.start = when;
        }
    });
    return begun;
}

// The moment sealing began, as the records of a session are told apart by it: where the
// sessions stored before it are listed, a session may have records stored before it only when
// it is on that list. A database whose sealing began before sessions were listed (and whose
// console has not started since) has no list; there the dates alone tell.
std::string sealing_start_for(reader_connection& reader, const seal_key& key,
                              const QString& reference, const cancel_flag& cancelled) {
    sealing_begun begun = sealing_start(reader, key, cancelled);
    if (!begun.with_list) {
        return begun.start;
    }
    bool listed = false;
    stream(reader, select_listed_before_sealing, {{QStringLiteral(":reference"), reference}},
           cancelled, [&](const row_view& row) {
               listed = listed || seal_bytes_from_hex(text_of(row, 0)) ==
                                      seal_of(key, stored_before_sealing_text(reference), {});
           });
    return listed ? begun.start : std::string();
}

// Hands the records read to the verifier in chunks, as they come, and keeps of each what the
// check needs besides its text.
class chunks_for {
public:
    static constexpr std::size_t size = 1024;

    chunks_for(seal_verifier& verifier, std::vector<sealed_record>& records)
        : verifier_(verifier)
        , records_(records) {}

    void add(const record_id& id, std::string_view text, bool before_sealing) {
        chunk_.add(id, text);
        records_.push_back({.id = id, .text = {}, .before_sealing = before_sealing,
                            .text_freed = true});
        if (chunk_.size() == size) {
            flush();
        }
    }
    void flush() {
        if (chunk_.size() > 0) {
            verifier_.add(std::exchange(chunk_, record_chunk(records_.size(), size)));
        }
    }

private:
    seal_verifier& verifier_;
    std::vector<sealed_record>& records_;
    record_chunk chunk_{0, size};
};

// The records of one table of a session, each with its sealed text; one stored strictly before
// `start` (by its column `time_column`) counts as stored before sealing began. One text is built
// after the other in the same buffer.
template <typename Columns>
void read_records(reader_connection& reader, const QString& sql, const QString& reference,
                  std::string_view kind_name, record_kind kind, const Columns& columns,
                  const char* time_column, const std::string& start, const cancel_flag& cancelled,
                  chunks_for& chunks, row_sink* also) {
    const int time = column_index(columns, time_column);
    const int type = column_index(columns, "Typ_vazeni");
    const int number = column_index(columns, "Cislo_vazeni");
    sealed_text text(kind_name);
    stream(reader, sql, {{QStringLiteral(":reference"), reference}}, cancelled,
           [&](const row_view& row) {
               text.restart(kind_name);
               std::size_t time_at = 0;
               for (std::size_t c = 0; c < columns.size(); ++c) {
                   if (static_cast<int>(c) == time) {
                       time_at = text.size();
                   }
                   text.add(columns[c].kind, row, static_cast<int>(c));
               }
               record_id id{.kind = kind, .type = 0, .number = 0};
               if (type >= 0) {
                   id.type = row.integer(type);
                   id.number = row.integer(number);
               }
               // The date as it stands in the sealed text.
               const std::string_view date =
                   std::string_view(text.bytes()).substr(time_at, start.size());
               chunks.add(id, text.bytes(), !start.empty() && date < start);
               if (also != nullptr) {
                   also->row(row);
               }
           });
}

void read_session_records(reader_connection& reader, const QString& reference,
                          const std::string& start, const cancel_flag& cancelled,
                          chunks_for& chunks, row_sink* weighings) {
    read_records(reader,
                 QStringLiteral("SELECT %1 FROM vazeni_hlavicka WHERE reference = :reference")
                     .arg(column_list(header_columns)),
                 reference, "vazeni_hlavicka", record_kind::header, header_columns, "datum", start,
                 cancelled, chunks, nullptr);
    // Weighings carry their minute only: one of the minute in which sealing began may have been
    // stored after it.
    const std::string start_minute = start.empty() ? start : start.substr(0, 17) + "00";
    read_records(reader,
                 reader.engine().stored_rows(column_list(weighing_columns),
                                             QStringLiteral("reference = :reference")),
                 reference, "vazeni", record_kind::weighing, weighing_columns, "Datum_cas",
                 start_minute, cancelled, chunks, weighings);
    chunks.flush();
}

std::vector<stored_seal> read_session_seals(reader_connection& reader, const QString& reference,
                                            const cancel_flag& cancelled) {
    std::vector<stored_seal> seals;
    stream(reader, select_session_seals, {{QStringLiteral(":reference"), reference}}, cancelled,
           [&](const row_view& row) {
               const auto kind = static_cast<record_kind>(row.integer(0));
               stored_seal& seal = seals.emplace_back();
               seal.id.kind = kind;
               if (kind == record_kind::weighing) {
                   seal.id.type = row.integer(1);
               }
               if (kind != record_kind::header) {
                   seal.id.number = row.integer(2);
               }
               read_seal(row, 3, seal);
           });
    return seals;
}

// A closing is a record of the chain that stands only in pecete: its text is made from its own
// row, so it is there whenever its seal is, and only its seal can fail.
void add_closings(const std::vector<stored_seal>& seals, std::vector<sealed_record>& records) {
    for (const stored_seal& seal : seals) {
        if (seal.id.kind == record_kind::closing) {
            records.push_back({.id = seal.id, .text = closing_text(seal.id.number)});
        }
    }
}

// Whether weighings a closing counts are gone: the last closing of the chain, or the one the
// session's last STOP in the event log names (which must be there), counts more weighings than
// are stored. A STOP without a closing (written before closings were, or when none could be
// written) asks nothing.
bool weighings_missing(const std::vector<stored_seal>& seals, std::int64_t weighings,
                       const session_in_log& log) {
    const stored_seal* last_closing = nullptr;
    bool named_closing_found = false;
    for (const stored_seal& seal : seals) {
        if (seal.id.kind != record_kind::closing) {
            continue;
        }
        last_closing = &seal;
        const QByteArray hex = QByteArray(reinterpret_cast<const char*>(seal.seal.data()),
                                          static_cast<qsizetype>(seal.seal.size()))
                                   .toHex();
        named_closing_found = named_closing_found ||
                              (log.closing_weighings && seal.id.number == *log.closing_weighings &&
                               short_seal(hex) == log.closing_seal);
    }
    if (last_closing != nullptr && last_closing->id.number > weighings) {
        return true;
    }
    return log.stopped && log.closing_weighings &&
           (!named_closing_found || *log.closing_weighings > weighings);
}

// A session's records and seals, read together, with what was verified while they were read.
struct read_chain {
    std::vector<sealed_record> records;
    std::vector<stored_seal> seals;
    verified_ahead ahead;
};

// Reads the records on `reader` and the seals meanwhile on a second connection; each record's
// text is freed once it matched the seal of its place, unless `keep_every_text`.
read_chain read_verified(reader_connection& reader, const seal_key& key, const QString& reference,
                         const std::string& start, const cancel_flag& cancelled,
                         row_sink* weighings, bool keep_every_text) {
    read_chain chain;
    std::promise<void> seals_read;
    std::exception_ptr failure;
    verified_chain verified;
    {
        seal_verifier verifier(key, chain.seals, seals_read.get_future().share(),
                               keep_every_text);
        // Destroyed first: the seals are read, and the verifier's wait for them is over, before
        // the verifier goes.
        const std::jthread second([&] {
            try {
                reader_connection connection(reader.engine().clone());
                chain.seals = read_session_seals(connection, reference, cancelled);
            } catch (...) {
                failure = std::current_exception();
            }
            seals_read.set_value();
        });
        chunks_for chunks(verifier, chain.records);
        read_session_records(reader, reference, start, cancelled, chunks, weighings);
        verified = verifier.finish();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    for (auto& [place, text] : verified.unconfirmed) {
        chain.records[place].text = std::move(text);
        chain.records[place].text_freed = false;
    }
    chain.ahead = std::move(verified.ahead);
    return chain;
}

} // namespace

chain_verdict check_session(reader_connection& reader, const seal_key* key,
                            const QString& reference, const cancel_flag& cancelled,
                            row_sink* weighings) {
    if (key == nullptr) {
        return without_key();
    }
    const std::string start = sealing_start_for(reader, *key, reference, cancelled);
    const session_in_log log = read_session_in_log(reader, reference, cancelled);
    read_chain chain = read_verified(reader, *key, reference, start, cancelled, weighings, false);
    add_closings(chain.seals, chain.records);
    std::optional<chain_verdict> checked =
        check_verified_chain(*key, chain.records, chain.seals, chain.ahead);
    if (!checked) {
        // A seal names a record whose text was freed: read once more, keeping every text.
        chain = read_verified(reader, *key, reference, start, cancelled, nullptr, true);
        add_closings(chain.seals, chain.records);
        checked = check_chain(*key, chain.records, chain.seals, &chain.ahead);
    }
    chain_verdict verdict = std::move(*checked);
    const auto stored_weighings = static_cast<std::int64_t>(
        std::count_if(chain.records.begin(), chain.records.end(), [](const sealed_record& record) {
            return record.id.kind == record_kind::weighing;
        }));
    verdict.weighings_missing = weighings_missing(chain.seals, stored_weighings, log);
    if (verdict.weighings_missing) {
        verdict.state = chain_state::broken;
    }
    return verdict;
}

chain_verdict check_event_log(reader_connection& reader, const seal_key* key,
                              std::int32_t program_number, const cancel_flag& cancelled) {
    if (key == nullptr) {
        return without_key();
    }
    const std::string start = sealing_start(reader, *key, cancelled).start;
    std::vector<sealed_record> records;
    std::vector<stored_seal> seals;
    sealed_text text("udalosti");
    stream(reader, select_events, {{QStringLiteral(":program"), program_number}}, cancelled,
           [&](const row_view& row) {
               text.restart("udalosti");
               for (std::size_t c = 0; c < event_columns.size(); ++c) {
                   text.add(event_columns[c].kind, row, static_cast<int>(c));
               }
               const record_id id{.kind = record_kind::event, .type = 0, .number = row.integer(0)};
               const std::string time = sealed_date(row, 1);
               records.push_back(
                   {.id = id,
                    .text = text.bytes(),
                    .before_sealing = !start.empty() && !time.empty() && time < start});
               // An event without a seal is a record without one, as a weighing without its row
               // in pecete.
               if (!row.is_null(5)) {
                   stored_seal& seal = seals.emplace_back();
                   seal.id = id;
                   read_seal(row, 5, seal);
               }
           });
    return check_chain(*key, records, seals);
}

} // namespace quilm
