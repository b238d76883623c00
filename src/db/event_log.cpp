// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/event_log.h"

#include "core/formats.h"
#include "db/engine.h"
#include "db/seal_text.h"
#include "db/sql_support.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>

#include <array>

namespace quilm {
namespace {

// Poradi counts per program, so the outer condition on the program is needed too: another
// program's event may stand at the same place. With no event yet, MAX gives NULL, which equals
// nothing, and no row comes back.
const QString select_last_link = QStringLiteral(
    "SELECT Poradi, Pecet FROM udalosti WHERE Cislo_programu = :program AND Poradi = "
    "(SELECT MAX(Poradi) FROM udalosti WHERE Cislo_programu = :same_program)");
const QString insert_event =
    QStringLiteral("INSERT INTO udalosti (Poradi, Cas, Cislo_programu, Druh, Text, Pecet) "
                   "VALUES (:poradi, :cas, :program, :druh, :text, :pecet)");

// The context its texts are looked up, and extracted, under.
struct context {
    // tr looks the names up under this context, so it has to stay the one QT_TRANSLATE_NOOP gives
    // in the table of kinds; a name not found there is shown in Czech.
    Q_DECLARE_TR_FUNCTIONS(event_log)
};

// Each kind by its code, stored in udalosti.Druh whatever the language, and its name, shown in
// the operator's language. Earlier versions stored the name as it was shown, in Czech or in
// English; those rows keep it (it is sealed), and it is read as the kind all the same.
struct kind_forms {
    const char* code;
    const char* name;         // Czech, translated where shown
    const char* english_name; // as English versions stored it
};
// Indexed by the value of event_kind, so the rows must keep the order of the enumerators: backup
// has the value 7 and stands at index 7. The stored forms also decode rows already written, so
// changing one cuts those rows off from their kind.
const std::array kinds{
    kind_forms{"program_start", QT_TRANSLATE_NOOP("event_log", "Start programu"), "Program start"},
    kind_forms{"program_end", QT_TRANSLATE_NOOP("event_log", "Konec programu"), "Program end"},
    kind_forms{"link_lost", QT_TRANSLATE_NOOP("event_log", "Spojení ztraceno"), "Connection lost"},
    kind_forms{"link_restored", QT_TRANSLATE_NOOP("event_log", "Spojení navázáno"),
               "Connection restored"},
    kind_forms{"session_start", QT_TRANSLATE_NOOP("event_log", "START vážení"), "Weighing START"},
    kind_forms{"session_stop", QT_TRANSLATE_NOOP("event_log", "STOP vážení"), "Weighing STOP"},
    kind_forms{"data_change", QT_TRANSLATE_NOOP("event_log", "Změna dat"), "Data change"},
    kind_forms{"backup", QT_TRANSLATE_NOOP("event_log", "Záloha databáze"), "Database backup"},
    kind_forms{"protocol_print", QT_TRANSLATE_NOOP("event_log", "Tisk protokolu"),
               "Printing the protocol"},
    kind_forms{"query", QT_TRANSLATE_NOOP("event_log", "Dotaz do DB"), "Database query"},
    kind_forms{"sealing", QT_TRANSLATE_NOOP("event_log", "Pečetění"), "Sealing"},
};

const kind_forms& forms_of(event_kind kind) {
    return kinds.at(static_cast<std::size_t>(kind));
}

} // namespace

QString event_kind_code(event_kind kind) {
    return QString::fromLatin1(forms_of(kind).code);
}

QString event_kind_name(event_kind kind) {
    return context::tr(forms_of(kind).name);
}

QStringList event_kind_names() {
    QStringList names;
    for (const kind_forms& kind : kinds) {
        names << context::tr(kind.name);
    }
    return names;
}

QStringList stored_event_kinds(event_kind kind) {
    const kind_forms& forms = forms_of(kind);
    return {QString::fromLatin1(forms.code), QString::fromUtf8(forms.name),
            QString::fromUtf8(forms.english_name)};
}

std::optional<event_kind> event_kind_of_stored(const QString& stored) {
    // Built once, at the first call, from the three forms of each kind; "session_stop", "STOP
    // vážení" and "Weighing STOP" all lead to session_stop. The look-up is exact, letter case
    // included.
    static const QHash<QString, event_kind> by_text = [] {
        QHash<QString, event_kind> texts;
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            for (const QString& text : stored_event_kinds(static_cast<event_kind>(i))) {
                texts.insert(text, static_cast<event_kind>(i));
            }
        }
        return texts;
    }();
    const auto found = by_text.constFind(stored);
    return found != by_text.constEnd() ? std::optional(*found) : std::nullopt;
}

bool is_event_kind(const QString& stored, event_kind kind) {
    return event_kind_of_stored(stored) == kind;
}

std::optional<QString> session_reference_in_event(const QString& text) {
    // The Czech quotes, or the English ones of the translation.
    static constexpr std::array<std::pair<char16_t, char16_t>, 2> quotes{
        {{u'\u201E', u'\u201C'}, {u'\u201C', u'\u201D'}}};
    // The Czech pair has to be tried first: its closing quote U+201C is the opening quote of the
    // English pair, so the other order would start a Czech reference at its end.
    for (const auto& [opening, closing] : quotes) {
        const qsizetype start = text.indexOf(QChar(opening));
        if (start < 0) {
            continue;
        }
        // The quote that ends the reference is followed by the end of the text or a comma.
        for (qsizetype end = text.indexOf(QChar(closing), start + 1); end >= 0;
             end = text.indexOf(QChar(closing), end + 1)) {
            // A closing quote inside the reference is passed over unless a comma follows it. In
            // "Váha 7, reference „K-1“" the quotes stand at 18 and 22, so mid(19, 3) gives K-1.
            // The size is compared first, which keeps at() within the text.
            if (end + 1 == text.size() || text.at(end + 1) == u',') {
                return text.mid(start + 1, end - start - 1);
            }
        }
    }
    return std::nullopt;
}

QString closing_event_text(const record_seals::closing& closing) {
    // The leading comma lets session_reference_in_event still see where a quoted reference ends.
    // closing_in_text reads the numbers back, so a translation must keep the count before the
    // seal, no digit between them and the seal at the very end.
    return context::tr(", vážení: %1, pečeť: %2")
        .arg(closing.weighings)
        .arg(short_seal(closing.seal.toHex()));
}

QString closing_not_written_event_text(const QString& reason) {
    return context::tr(", uzavírací pečeť nezapsána: %1").arg(reason);
}

namespace {

// The closing a STOP's text ends with: its count and its seal.
const QRegularExpression closing_in_text(QStringLiteral("(\\d+)\\D+([0-9a-f]{8} [0-9a-f]{8})$"));

// A LIKE pattern for texts that hold `text` (a superset: the match is then made exactly).
QString containing(const QString& text) {
    QString escaped = text;
    // The backslash is escaped first; done later, it would double the ones put before % and _. For
    // K_1 the pattern is %K\_1%.
    escaped.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"));
    return u'%' + escaped + u'%';
}

} // namespace

session_in_log read_session_in_log(reader_connection& reader, const QString& reference,
                                   const cancel_flag& cancelled) {
    const result_rows rows = reader.read_all(
        QStringLiteral("SELECT Druh, Text, Cas FROM udalosti WHERE Text LIKE :pattern ESCAPE "
                       "'\\' ORDER BY Cas, Poradi"),
        {{QStringLiteral(":pattern"), containing(reference)}}, cancelled);
    session_in_log found;
    const std::size_t columns = 3;
    for (std::size_t at = 0; at + columns <= rows.cells.size(); at += columns) {
        const QString kind = rows.cells[at].toString();
        const QString text = rows.cells[at + 1].toString();
        const bool start = is_event_kind(kind, event_kind::session_start);
        const bool stop = is_event_kind(kind, event_kind::session_stop);
        // LIKE only narrows the rows: the pattern for K-1 also finds K-10, which the exact
        // comparison drops here.
        if ((!start && !stop) || session_reference_in_event(text) != reference) {
            continue;
        }
        if (start && !found.named) {
            found.first_started = date_time_from_days(stored_days(rows.cells[at + 2]).value_or(0));
        }
        found.named = true;
        found.stopped = stop;
        // Rows come oldest first and the last one decides, so the closing is cleared at every
        // START and STOP of the session: a restarted session does not keep the closing of its
        // earlier STOP.
        found.closing_weighings.reset();
        found.closing_seal.clear();
        if (const QRegularExpressionMatch closing = closing_in_text.match(text);
            stop && closing.hasMatch()) {
            found.closing_weighings = closing.captured(1).toLongLong();
            found.closing_seal = closing.captured(2);
        }
    }
    return found;
}

QStringList sessions_started_in_log(reader_connection& reader, const QDateTime& from,
                                    const QDateTime& to, const cancel_flag& cancelled) {
    // The start of the span belongs to it and the end does not, so of two spans that meet, an
    // event on the border falls into the later one only.
    const result_rows rows = reader.read_all(
        QStringLiteral("SELECT Druh, Text FROM udalosti WHERE Cas >= :from AND Cas < :to ORDER "
                       "BY Cas, Poradi"),
        {{QStringLiteral(":from"), from}, {QStringLiteral(":to"), to}}, cancelled);
    QStringList references;
    for (std::size_t at = 0; at + 2 <= rows.cells.size(); at += 2) {
        if (!is_event_kind(rows.cells[at].toString(), event_kind::session_start)) {
            continue;
        }
        const std::optional<QString> reference =
            session_reference_in_event(rows.cells[at + 1].toString());
        if (reference && !references.contains(*reference)) {
            references << *reference;
        }
    }
    return references;
}

std::string event_text(std::int64_t place, const QDateTime& time, std::int32_t program,
                       const QString& kind, const QString& text) {
    // The order and kinds of these values are part of the seal; changing either makes the seals
    // already stored no longer match. The kind is the text as stored, so a row with an old Czech
    // or English name is sealed over that name.
    sealed_text sealed("udalosti");
    sealed.add(value_kind::integer, QVariant(qlonglong(place)));
    sealed.add(value_kind::time, QVariant(time));
    sealed.add(value_kind::integer, QVariant(program));
    sealed.add(value_kind::text, QVariant(kind));
    sealed.add(value_kind::text, QVariant(text));
    return sealed.bytes();
}

// The engine and the seals are kept as references and must outlive the log.
event_log::event_log(const QSqlDatabase& db, const database_engine& engine,
                     std::int32_t program_number, record_seals& seals)
    : db_(db)
    , engine_(engine)
    , program_number_(program_number)
    , seals_(seals)
    , last_link_(db_)
    , insert_(db_) {}

void event_log::release() {
    // An empty query no longer matches insert_event, so store_taken prepares the statement again
    // for the next event.
    last_link_ = QSqlQuery();
    insert_ = QSqlQuery();
}

chain_link event_log::stored_last_link() {
    return read_last_link(db_, last_link_, select_last_link, QStringLiteral("program"),
                          program_number_);
}

void event_log::record(event_kind kind, const QString& text, const QString& closes) {
    if (journal_) {
        journal_(QDateTime::currentDateTime(), kind, text, closes);
        return;
    }
    waiting_.push_back({QDateTime::currentDateTime(), kind, text});
    if (held_) {
        return;
    }
    // The event is queued before it is written and taken off only after its write: when one fails,
    // it and those behind it stay in order for the next record.
    while (!waiting_.empty()) {
        write(waiting_.front());
        waiting_.pop_front();
    }
}

void event_log::write(const taken_event& event) {
    store_taken(event.time, event.kind, event.text, {}, [](std::int64_t) {});
}

void event_log::store_taken(const QDateTime& time, event_kind kind, const QString& taken_text,
                            const QString& closes,
                            const std::function<void(std::int64_t)>& trying) {
    const QString chain = QStringLiteral("udalosti:%1").arg(program_number_);
    // The link remembered from the last write is preferred; the table is read only when the memory
    // has none for this chain.
    const chain_link* written = seals_.memory().last_written(chain);
    const chain_link previous = written != nullptr ? *written : stored_last_link();
    chain_link link{.place = previous.place + 1, .seal = {}};
    // Told before the transaction begins, so the place is known even when the answer to the commit
    // is lost. After place 41 this is 42.
    trying(link.place);
    engine_.begin(db_);
    try {
        QString text = taken_text;
        std::optional<record_seals::closing_written> closing;
        if (!closes.isEmpty()) {
            // Written in the event's own transaction, so the closing and the STOP are stored
            // together or not at all; its count and seal must be in the text before the text is
            // sealed below.
            closing = seals_.write_closing(closes, 0);
            if (closing)
                text += closing_event_text(closing->counted);
        }
        const QString name = event_kind_code(kind);
        // Without a key the seal stays empty and Pecet is stored as NULL. With one, the seal also
        // takes in the previous link's seal, which makes the chain.
        if (const seal_key* key = seals_.key()) {
            link.seal = seal_of(*key, event_text(link.place, time, program_number_, name, text),
                                previous.seal);
        }
        if (insert_.lastQuery() != insert_event) {
            insert_ = QSqlQuery(db_);
            prepare(insert_, insert_event);
        }
        insert_.bindValue(QStringLiteral(":poradi"), qlonglong(link.place));
        insert_.bindValue(QStringLiteral(":cas"), engine_.bound_value(time));
        insert_.bindValue(QStringLiteral(":program"), program_number_);
        insert_.bindValue(QStringLiteral(":druh"), name);
        insert_.bindValue(QStringLiteral(":text"), text);
        insert_.bindValue(QStringLiteral(":pecet"),
                          link.seal.isEmpty() ? QVariant()
                                              : QVariant(QString::fromLatin1(link.seal.toHex())));
        execute(insert_);
        insert_.finish();
        engine_.commit(db_);
        // The memory moves on only after the commit. After a rollback the next try starts from the
        // same previous link and takes the same place again.
        if (closing)
            seals_.closed(closes, *closing);
        seals_.memory().remember(chain, link);
    } catch (...) {
        engine_.rollback(db_);
        throw;
    }
}

bool event_log::holds_at(std::int64_t place, event_kind kind, const QString& text) {
    QSqlQuery found(db_);
    prepare(found, QStringLiteral("SELECT Druh, Text FROM udalosti WHERE Cislo_programu = "
                                  ":program AND Poradi = :poradi"));
    found.bindValue(QStringLiteral(":program"), program_number_);
    found.bindValue(QStringLiteral(":poradi"), qlonglong(place));
    execute(found);
    while (found.next()) {
        // Compared by its beginning, because a STOP's stored text goes on with the closing after
        // the text that was taken.
        if (is_event_kind(found.value(0).toString(), kind) &&
            found.value(1).toString().startsWith(text))
            return true;
    }
    return false;
}

} // namespace quilm
