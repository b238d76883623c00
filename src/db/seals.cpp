// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/seals.h"

#include "db/database_error.h"
#include "db/engine_support.h"
#include "db/schema.h"
#include "db/seal_text.h"
#include "db/sql_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlRecord>

#include <algorithm>
#include <sys/stat.h>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(seals)
};

// The reference stands twice under two names, and read_last_link binds both. The list rows (druh
// 5) and the marks (druh 2) are left out, as they are not links of a session's chain.
const QString select_last_link = QStringLiteral(
    "SELECT poradi, pecet FROM pecete WHERE reference = :reference AND druh IN (0, 1, 4) AND "
    "poradi = (SELECT MAX(poradi) FROM pecete WHERE reference = :same_reference AND druh IN (0, "
    "1, 4))");
// The sessions without a header seal when sealing begins: stored before it (a session continued
// since then has its later weighings sealed, its header not).
const QString select_sessions_before_sealing = QStringLiteral(
    "SELECT reference FROM vazeni_hlavicka h WHERE NOT EXISTS (SELECT 1 FROM pecete p WHERE "
    "p.reference = h.reference AND p.druh = 0) UNION SELECT reference FROM vazeni v WHERE NOT "
    "EXISTS (SELECT 1 FROM pecete p WHERE p.reference = v.reference AND p.druh IN (0, 1))");
// The placeholders are bound by position in insert_seal_row_of; a column moved here must move
// there too.
const QString insert_seal_row = QStringLiteral(
    "INSERT INTO pecete (druh, reference, Typ_vazeni, Cislo_vazeni, poradi, cas, pecet) "
    "VALUES (?, ?, ?, ?, ?, ?, ?)");

// The key of a session in chain_memory. Links are remembered and looked up under the same form;
// under another one a chain already written would seem new and be read from the database again.
QString session_chain(const QString& reference) {
    return QStringLiteral("vazeni:") + reference;
}

// Finds a value by its column whether it was bound as ":Netto", "Netto" or "netto". The result
// refers into `row`, which must outlive it. A missing column throws, so a row is not sealed with a
// value left out.
const QVariant& column_value(const bound_values& row, const char* column) {
    const QLatin1StringView name(column);
    for (const auto& [bound, value] : row) {
        const QStringView bound_name =
            bound.startsWith(u':') ? QStringView(bound).mid(1) : QStringView(bound);
        if (bound_name.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    throw database_error(context::tr("Pečeť: chybí hodnota sloupce %1.").arg(name));
}

// The first column of every row of a statement.
std::vector<QVariant> first_column(const QSqlDatabase& db, const QString& sql,
                                   const bound_values& bound = {}) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    prepare(query, sql);
    for (const auto& [name, value] : bound) {
        query.bindValue(name, value);
    }
    execute(query);
    std::vector<QVariant> values;
    while (query.next()) {
        values.push_back(query.value(0));
    }
    return values;
}

// The order of `columns`, not that of the bound values, decides the text, so a row may be bound in
// any order. Changing the order or kinds of the column lists changes the text and with it every
// seal computed from it.
template <typename Columns>
std::string text_of(std::string_view kind, const Columns& columns, const bound_values& row) {
    sealed_text text(kind);
    for (const sealed_column& column : columns) {
        text.add(column.kind, column_value(row, column.name));
    }
    return text.bytes();
}

} // namespace

// The pointer refers to the stored entry: a later remember() may change what it shows, and
// forget_all() leaves it dangling.
const chain_link* chain_memory::last_written(const QString& chain) const {
    const auto written = last_.find(chain);
    return written == last_.end() ? nullptr : &written->second;
}

void chain_memory::remember(const QString& chain, const chain_link& link) {
    // A weighing taken from the spool was sealed before those taken since.
    chain_link& last = last_[chain];
    // A new entry starts at place -1, so the first link is taken. With 7 remembered, a late 5 from
    // the spool leaves 7 standing, and the next record gets place 8.
    if (link.place >= last.place) {
        last = link;
    }
}

void create_missing_seal_tables(QSqlDatabase& db, const database_engine& engine) {
    for (const char* statement : schema::seal_tables) {
        const QString table = QString::fromUtf8(statement);
        // The table's name is the third word of the statement, as in "CREATE TABLE name", so the
        // statements in schema::seal_tables must keep it there.
        const QString name = table.section(u' ', 2, 2);
        if (has_table(db, name)) {
            continue;
        }
        try {
            execute(db, QString(table).replace(QStringLiteral("%1"), engine.clustered_table()));
        } catch (const database_error&) {
            // Another console opening the same new database made it meanwhile.
            if (!has_table(db, name)) {
                throw;
            }
        }
    }
}

// The names must cover weighing_columns: column_value throws for one that is missing when the row
// is sealed.
bound_values weighing_values(const weighing_row& row) {
    return {
        {QStringLiteral("Cislo_vazeni"), row.cislo_vazeni},
        {QStringLiteral("reference"), row.reference},
        {QStringLiteral("Typ_vazeni"), row.typ_vazeni},
        {QStringLiteral("Netto"), row.netto},
        {QStringLiteral("Brutto"), row.brutto},
        {QStringLiteral("Datum_cas"), row.datum_cas},
        {QStringLiteral("Prumer_vazeni"), row.prumer_vazeni},
        {QStringLiteral("Odchylka_prumeru"), row.odchylka_prumeru},
        {QStringLiteral("Regulacni_zaznam"), row.regulacni_zaznam},
    };
}

// The table name leads the text, so a header and a weighing cannot give the same one. Any kind
// other than header is laid out as a weighing.
std::string sealed_row_text(record_kind kind, const bound_values& row) {
    if (kind == record_kind::header) {
        return text_of("vazeni_hlavicka", header_columns, row);
    }
    return text_of("vazeni", weighing_columns, row);
}

// The two forms differ in the leading word, so one time gives two different seals; read_own_marks
// tells by them which form a mark has.
std::string sealing_start_text(const QDateTime& when, mark_form form) {
    sealed_text text(form == mark_form::with_list ? "pecete_zacatek_seznam" : "pecete_zacatek");
    text.add(value_kind::time, QVariant(when));
    return text.bytes();
}

std::string closing_text(std::int64_t weighings) {
    sealed_text text("pecete_uzavreni");
    text.add(value_kind::integer, QVariant(qlonglong(weighings)));
    return text.bytes();
}

std::string stored_before_sealing_text(const QString& reference) {
    sealed_text text("pecete_predtim");
    text.add(value_kind::text, QVariant(reference));
    return text.bytes();
}

QString short_seal(const QByteArray& hex) {
    if (hex.size() < 16) {
        return {};
    }
    return QString::fromLatin1(hex.left(8) + ' ' + hex.mid(8, 8));
}

// The bytes are copied into the array, as the parsed seal is a local that ends with this function.
QByteArray seal_bytes_from_hex(std::string_view hex) {
    const std::optional<seal_bytes> seal = seal_from_hex(hex);
    return seal ? QByteArray(reinterpret_cast<const char*>(seal->data()),
                             static_cast<qsizetype>(seal->size()))
                : QByteArray();
}

// The engine is held by reference and must outlive this object. The two queries are prepared at
// their first use.
record_seals::record_seals(const QSqlDatabase& db, const database_engine& engine)
    : db_(db)
    , engine_(engine)
    , last_link_(db_)
    , insert_(db_) {}

// The key is set first, as reading and writing the marks seals with it. A mark with a list ends it
// here with nothing written. Otherwise a new mark is written, and one field of the result tells
// the case: `listed` when there was just an older mark, `marked` for no mark and a new key,
// `mark_renewed` for no mark and a kept key.
record_seals::begun record_seals::start(seal_key key, key_origin origin) {
    key_ = std::move(key);
    const own_marks marks = read_own_marks();
    begun done;
    if (marks.with_list) {
        return done;
    }
    const bool older = marks.before_lists;
    const bool listing = older || origin == key_origin::made_now;
    const std::int64_t listed = mark_and_list(listing);
    done.marked = !older && listing;
    done.mark_renewed = !listing;
    if (older) {
        done.listed = listed;
    }
    return done;
}

// Any right of group or others counts: mode 0600 gives false, 0640 true. lstat looks at the path
// itself without following a link, and a failed call gives false.
bool record_seals::key_readable_by_others() const {
    struct stat status {};
    return !key_file_.isEmpty() &&
           ::lstat(QFile::encodeName(key_file_).constData(), &status) == 0 &&
           (status.st_mode & (S_IRWXG | S_IRWXO)) != 0;
}

// A mark does not name its key, so each one is sealed again from its stored time under key_, in
// both forms, and compared. Marks of other keys match neither and are passed over. key_ must be
// set.
record_seals::own_marks record_seals::read_own_marks() {
    QSqlQuery marks(db_);
    marks.setForwardOnly(true);
    if (!marks.exec(select_sealing_marks)) {
        throw_sql_error(marks.lastError());
    }
    own_marks own;
    while (marks.next()) {
        const QDateTime when = marks.value(0).toDateTime();
        const QByteArray stored = seal_bytes_from_hex(marks.value(1).toString().toStdString());
        if (stored.isEmpty()) {
            continue;
        }
        // The previous seal is empty, as a mark follows no chain; mark_and_list seals it the same
        // way.
        own.before_lists =
            own.before_lists ||
            seal_of(*key_, sealing_start_text(when, mark_form::before_lists), {}) == stored;
        own.with_list =
            own.with_list ||
            seal_of(*key_, sealing_start_text(when, mark_form::with_list), {}) == stored;
    }
    return own;
}

std::int64_t record_seals::mark_and_list(bool listing) {
    const std::vector<QVariant> sessions =
        listing ? first_column(db_, select_sessions_before_sealing) : std::vector<QVariant>();
    // The mark and its list share one transaction: a mark that says the list is there must not be
    // stored without it.
    engine_.begin(db_);
    try {
        const std::vector<QVariant> marks = first_column(
            db_, QStringLiteral("SELECT COUNT(*) FROM pecete WHERE reference = '' AND druh = 2"));
        // Whole seconds: the mark is compared with stored dates in their sealed form.
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime when(now.date(),
                             QTime(now.time().hour(), now.time().minute(), now.time().second()));
        // The number of marks so far is the new one's poradi: 0 for the first, 1 for the next.
        insert_seal_row_of(record_kind::sealing_start, QStringLiteral(""), {},
                           marks.front().toLongLong(), engine_.bound_value(when),
                           seal_of(*key_, sealing_start_text(when, mark_form::with_list), {}));
        for (const QVariant& cell : sessions) {
            const QString reference = cell.toString();
            // Under a poradi below every chain's, after the rows of earlier keys.
            const std::vector<QVariant> taken = first_column(
                db_,
                QStringLiteral("SELECT COUNT(*) FROM pecete WHERE reference = :reference AND "
                               "poradi < 0"),
                {{QStringLiteral(":reference"), reference}});
            // Without earlier list rows the place is -1, with one it is -2, and so on downwards,
            // clear of the chain's places from 0 up.
            insert_seal_row_of(record_kind::stored_before_sealing, reference, {},
                               -1 - taken.front().toLongLong(), QVariant(),
                               seal_of(*key_, stored_before_sealing_text(reference), {}));
        }
        engine_.commit(db_);
        return static_cast<std::int64_t>(sessions.size());
    } catch (...) {
        engine_.rollback(db_);
        throw;
    }
}

// Memory comes before the database, so rows removed meanwhile do not move the chain back.
chain_link record_seals::last_link(const QString& reference) {
    const chain_link* written = memory_.last_written(session_chain(reference));
    return written != nullptr ? *written : stored_last_link(reference);
}

std::optional<record_seals::closing> record_seals::close_session(const QString& reference,
                                                                 std::int64_t waiting) {
    if (!key_) {
        return std::nullopt;
    }
    engine_.begin(db_);
    try {
        // key_ was tested above, so write_closing returns a value here and `written` may be
        // dereferenced.
        const std::optional<closing_written> written = write_closing(reference, waiting);
        engine_.commit(db_);
        // Remembered after the commit: a link rolled back but remembered would leave a gap before
        // the next one.
        closed(reference, *written);
        return written->counted;
    } catch (...) {
        engine_.rollback(db_);
        throw;
    }
}

// Counts stored and waiting weighings together, so 120 stored and 3 waiting close as 123. It
// neither begins nor commits, and does not touch the memory: the caller does both and then calls
// closed().
std::optional<record_seals::closing_written>
record_seals::write_closing(const QString& reference, std::int64_t waiting) {
    if (!key_) {
        return std::nullopt;
    }
    const std::int64_t weighings =
        waiting + first_column(db_,
                               QStringLiteral("SELECT COUNT(*) FROM vazeni WHERE reference = "
                                              ":reference"),
                               {{QStringLiteral(":reference"), reference}})
                      .front()
                      .toLongLong();
    // A chain without links gives place -1 and an empty seal, so the closing would stand at place
    // 0.
    const chain_link previous = last_link(reference);
    const chain_link link{.place = previous.place + 1,
                          .seal = seal_of(*key_, closing_text(weighings), previous.seal)};
    insert_seal_row_of(record_kind::closing, reference,
                       {.kind = record_kind::closing, .type = 0, .number = weighings},
                       link.place, engine_.bound_value(QDateTime::currentDateTime()), link.seal);
    return closing_written{.counted = {.weighings = weighings, .seal = link.seal}, .link = link};
}

void record_seals::closed(const QString& reference, const closing_written& written) {
    memory_.remember(session_chain(reference), written.link);
}

// An empty query has an empty lastQuery(), so the next use sees that its statement differs and
// prepares it again on db_. The remembered links stay.
void record_seals::release() {
    last_link_ = QSqlQuery();
    insert_ = QSqlQuery();
}

bool record_seals::any_stored() {
    QSqlQuery count(db_);
    if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM pecete")) || !count.next()) {
        throw_sql_error(count.lastError());
    }
    return count.value(0).toLongLong() > 0;
}

// Looks for the previous link in the spool, then in memory, then in the database. A negative
// seal_place means unsealed, and sealed_write::seal() then seals the row when it is stored. Behind
// an unsealed spooled weighing this one must wait too, as the place before it is not settled yet.
void record_seals::seal_taken(weighing_row& row, const weighing_row* spooled, bool may_ask) {
    if (!key_ || (spooled != nullptr && spooled->seal_place < 0)) {
        return;
    }
    chain_link previous;
    if (spooled != nullptr) {
        previous = {.place = spooled->seal_place, .seal = spooled->seal};
    } else if (const chain_link* written = memory_.last_written(session_chain(row.reference))) {
        previous = *written;
    } else if (!may_ask) {
        return;
    } else {
        try {
            previous = stored_last_link(row.reference);
        } catch (const database_error&) {
            return; // the database is away: the row is sealed when it gets there
        }
    }
    // The link is not remembered here: the caller calls taken() once the row is stored or spooled,
    // so a weighing that got to neither does not move the chain on.
    row.seal_place = previous.place + 1;
    row.seal =
        seal_of(*key_, sealed_row_text(record_kind::weighing, weighing_values(row)), previous.seal);
}

chain_link read_last_link(const QSqlDatabase& db, QSqlQuery& query, const QString& sql,
                          const QString& key_name, const QVariant& key) {
    // The text of the statement tells whether the query is already prepared, so repeated calls
    // just bind and run it.
    if (query.lastQuery() != sql) {
        query = QSqlQuery(db);
        query.setForwardOnly(true);
        prepare(query, sql);
    }
    query.bindValue(QLatin1Char(':') + key_name, key);
    query.bindValue(QStringLiteral(":same_") + key_name, key);
    execute(query);
    chain_link link;
    // With no row the link keeps place -1 and an empty seal, which puts the chain's first record
    // at place 0.
    if (query.next()) {
        link.place = query.value(0).toLongLong();
        link.seal = seal_bytes_from_hex(query.value(1).toString().toStdString());
    }
    // Gives up the result but keeps the statement prepared for the next call.
    query.finish();
    return link;
}

void record_seals::taken(const weighing_row& row) {
    if (row.seal_place >= 0) {
        memory_.remember(session_chain(row.reference), {.place = row.seal_place, .seal = row.seal});
    }
}

chain_link record_seals::stored_last_link(const QString& reference) {
    return read_last_link(db_, last_link_, select_last_link, QStringLiteral("reference"),
                          reference);
}

// Writes one row of pecete in the caller's transaction. The type is bound for a weighing, the
// number for a weighing or a closing, and NULL stands in their columns otherwise.
void record_seals::insert_seal_row_of(record_kind kind, const QString& reference,
                                      const record_id& id, std::int64_t place, const QVariant& time,
                                      const QByteArray& seal) {
    if (insert_.lastQuery() != insert_seal_row) {
        insert_ = QSqlQuery(db_);
        prepare(insert_, insert_seal_row);
    }
    const bool weighing = kind == record_kind::weighing;
    // A closing keeps its count where a weighing keeps its number.
    const bool counted = weighing || kind == record_kind::closing;
    // The enum's number is what is stored as druh, and the statements above name these numbers
    // literally, so renumbering record_kind would break both them and stored rows.
    insert_.bindValue(0, static_cast<int>(kind));
    insert_.bindValue(1, reference);
    insert_.bindValue(2, weighing ? QVariant(qlonglong(id.type)) : QVariant());
    insert_.bindValue(3, counted ? QVariant(qlonglong(id.number)) : QVariant());
    insert_.bindValue(4, qlonglong(place));
    insert_.bindValue(5, time);
    insert_.bindValue(6, QString::fromLatin1(seal.toHex()));
    execute(insert_);
    insert_.finish();
}

sealed_write::sealed_write(record_seals& seals)
    : seals_(seals) {
    // The transaction begins here, so the rows must be inserted after construction and on the same
    // connection.
    seals_.engine_.begin(seals_.db_);
}

sealed_write::~sealed_write() {
    // done_ is still false when commit() was not reached or threw, so leaving the scope early
    // undoes rows and seals together.
    if (!done_) {
        seals_.engine_.rollback(seals_.db_);
    }
}

void sealed_write::seal(record_kind kind, const bound_values& row) {
    const seal_key* key = seals_.key();
    if (key == nullptr) {
        return;
    }
    const QString reference = column_value(row, "reference").toString();
    const QString chain = session_chain(reference);
    // A second row of the same chain in this write follows the first one.
    const auto earlier = std::find_if(written_.rbegin(), written_.rend(),
                                      [&](const auto& entry) { return entry.first == chain; });
    const chain_link* written = seals_.memory().last_written(chain);
    const chain_link previous = earlier != written_.rend() ? earlier->second
                                : written != nullptr       ? *written
                                                           : seals_.stored_last_link(reference);
    record_id id{.kind = kind};
    if (kind == record_kind::weighing) {
        id.type = column_value(row, "Typ_vazeni").toLongLong();
        id.number = column_value(row, "Cislo_vazeni").toLongLong();
    }
    const chain_link link{.place = previous.place + 1,
                          .seal = seal_of(*key, sealed_row_text(kind, row), previous.seal)};
    // The row carries its own time; only a mark of the start of sealing needs one in pecete.
    seals_.insert_seal_row_of(kind, reference, id, link.place, QVariant(), link.seal);
    // Kept apart from the memory until commit(), so a write rolled back leaves no trace there.
    written_.emplace_back(chain, link);
}

void sealed_write::seal(const weighing_row& row) {
    if (row.seal_place < 0) {
        seal(record_kind::weighing, weighing_values(row));
        return;
    }
    const record_id id{
        .kind = record_kind::weighing, .type = row.typ_vazeni, .number = row.cislo_vazeni};
    // The place and seal were settled when the weighing was taken and are stored unchanged;
    // computing them anew could give a different place from the one later weighings already
    // follow.
    seals_.insert_seal_row_of(record_kind::weighing, row.reference, id, row.seal_place, QVariant(),
                              row.seal);
    written_.emplace_back(session_chain(row.reference),
                          chain_link{.place = row.seal_place, .seal = row.seal});
}

void sealed_write::commit() {
    seals_.engine_.commit(seals_.db_);
    // Set as soon as the commit has returned, so the destructor does not roll back if remembering
    // a link throws.
    done_ = true;
    for (const auto& [chain, link] : written_) {
        seals_.memory().remember(chain, link);
    }
}

} // namespace quilm
