// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/header_spool.h"

#include "db/whole_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    // Keeps a list of session headers in memory and on disk as one JSON array. The constructor
    // loads it through from_json, which accepts only what to_json writes. Then append adds a
    // header, mark_stored notes the reference it was stored under, and drop_stored removes the
    // stored ones. Each of these changes reaches the file before entries_ takes it over. Methods
    // that read or change the list lock one mutex that a thread cannot lock twice, so none may
    // call another while holding it.
    Q_DECLARE_TR_FUNCTIONS(header_spool)
};

// The keys must match those from_json reads: one renamed on either side makes the constructor
// refuse the whole file, also one written before the change.
QJsonObject to_json(const header_spool::entry& e) {
    const session_header_row& h = e.header;
    return {{"reference", h.reference},
            {"cislo_produktu", h.product_id},
            {"cislo_vahy", h.scale_number},
            {"Popis_vahy", h.scale_description},
            {"Kod_EAN", h.ean_code},
            {"vyrobek", h.product_name},
            {"Tara", h.tare},
            {"Qn", h.qn},
            {"PZO", h.pzo},
            {"Osoba_jmeno", h.worker_first_name},
            {"Osoba_prijmeni", h.worker_surname},
            {"smena", h.shift},
            {"Sarze_vyroby", h.batch},
            {"Velikost_sarze", h.batch_size},
            {"Max_hod_produkce", h.max_hourly_output},
            {"datum", h.started.toMSecsSinceEpoch()},
            {"Cislo_programu", h.program_number},
            {"ulozeno", e.stored},
            {"ulozeno_jako", e.stored_as}};
}

// A field the file does not hold as it was written; the message says which.
struct unreadable_field {
    QString name;
};

// Reads the fields of one entry as to_json wrote them: every field there and of its type, whole
// numbers within their type. A header is never made up of defaults for what is missing.
class entry_reader {
public:
    explicit entry_reader(const QJsonObject& o)
        : o_(o) {}

    QString text(const char* name) const {
        const QJsonValue v = field(name);
        if (!v.isString())
            throw unreadable_field{QString::fromLatin1(name)};
        return v.toString();
    }
    double number(const char* name) const {
        const QJsonValue v = field(name);
        if (!v.isDouble())
            throw unreadable_field{QString::fromLatin1(name)};
        return v.toDouble();
    }
    qint64 whole(const char* name, qint64 least, qint64 most) const {
        const QJsonValue v = field(name);
        // toInteger gives its fallback for a fraction or a number beyond qint64: two different
        // fallbacks agree only on a whole number it holds.
        const qint64 value = v.toInteger(0);
        // A fraction such as 2.5 gives 0 and then 1 from the two calls and is refused; 7 gives 7
        // both times and goes on to the range check, where both bounds are allowed.
        if (!v.isDouble() || value != v.toInteger(1) || value < least || value > most)
            throw unreadable_field{QString::fromLatin1(name)};
        return value;
    }
    std::int32_t integer(const char* name) const {
        return static_cast<std::int32_t>(whole(name, std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max()));
    }
    bool flag(const char* name) const {
        const QJsonValue v = field(name);
        if (!v.isBool())
            throw unreadable_field{QString::fromLatin1(name)};
        return v.toBool();
    }

private:
    // An absent key gives an undefined value, which fails the type check of each caller, so a
    // missing field and one of the wrong type end in the same unreadable_field.
    QJsonValue field(const char* name) const { return o_.value(QLatin1StringView(name)); }

    const QJsonObject& o_;
};

// The start of a session is kept in milliseconds since 1970; beyond a few hundred thousand years
// either way the number is no time QDateTime keeps exactly.
constexpr qint64 farthest_start_ms = qint64{1} << 53;

header_spool::entry from_json(const QJsonObject& o) {
    const entry_reader r(o);
    header_spool::entry e;
    session_header_row& h = e.header;
    h.reference = r.text("reference");
    h.product_id = r.integer("cislo_produktu");
    h.scale_number = r.integer("cislo_vahy");
    h.scale_description = r.text("Popis_vahy");
    h.ean_code = r.text("Kod_EAN");
    h.product_name = r.text("vyrobek");
    h.tare = r.number("Tara");
    h.qn = r.number("Qn");
    h.pzo = r.number("PZO");
    h.worker_first_name = r.text("Osoba_jmeno");
    h.worker_surname = r.text("Osoba_prijmeni");
    h.shift = r.integer("smena");
    h.batch = r.text("Sarze_vyroby");
    h.batch_size = r.integer("Velikost_sarze");
    h.max_hourly_output = r.integer("Max_hod_produkce");
    // The file keeps only the instant, so the start comes back in the local time zone of the
    // machine that reads it.
    h.started =
        QDateTime::fromMSecsSinceEpoch(r.whole("datum", -farthest_start_ms, farthest_start_ms));
    h.program_number = r.integer("Cislo_programu");
    e.stored = r.flag("ulozeno");
    e.stored_as = r.text("ulozeno_jako");
    return e;
}

[[noreturn]] void fail(const QString& path, const QString& what) {
    throw spool_error(context::tr("Soubor %1 %2: %3")
                          .arg(path, what, QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace

header_spool::header_spool(QString path)
    : path_(std::move(path)) {
    const std::optional<QJsonArray> read = read_whole_json_array(path_);
    if (!read)
        return;
    // An entry that cannot be read refuses the whole file, which stays as it is: no header of
    // it is dropped, and none is made up.
    const QJsonArray& entries = *read;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString ordinal = QString::number(i + 1);
        if (!entries[i].isObject())
            throw spool_error(context::tr("Soubor %1 je poškozený: záznam %2 není hlavička vážení.")
                                  .arg(path_, ordinal));
        try {
            entries_.push_back(from_json(entries[i].toObject()));
        } catch (const unreadable_field& field) {
            throw spool_error(context::tr("Soubor %1 je poškozený: záznam %2 nemá čitelné pole %3.")
                                  .arg(path_, ordinal, field.name));
        }
    }
}

std::vector<header_spool::entry> header_spool::entries() const {
    const std::lock_guard lock(mutex_);
    return entries_;
}

bool header_spool::empty() const {
    const std::lock_guard lock(mutex_);
    return entries_.empty();
}

// Compares the reference the session started with, not stored_as, and counts stored entries too
// until drop_stored removes them.
bool header_spool::holds(const QString& reference) const {
    const std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const entry& e) { return e.header.reference == reference; });
}

QString header_spool::stored_reference(const QString& reference) const {
    const std::lock_guard lock(mutex_);
    // A matching entry that is not stored yet is passed over, as its stored_as means nothing so
    // far; the first stored match decides.
    for (const entry& e : entries_)
        if (e.header.reference == reference && e.stored)
            return e.stored_as;
    return reference;
}

void header_spool::append(const session_header_row& header) {
    const std::lock_guard lock(mutex_);
    // The change is made to a copy, so a write that throws leaves entries_ as it was.
    std::vector<entry> next = entries_;
    next.push_back({.header = header});
    write(next);
    entries_ = std::move(next);
}

// The index is a position in the list as entries() gave it. It stays right while append adds at
// the end, but drop_stored moves later entries forward, so an index taken before that call must
// not be used after it. One past the end throws from at() before anything is written.
void header_spool::mark_stored(std::size_t index, const QString& stored_as) {
    const std::lock_guard lock(mutex_);
    std::vector<entry> next = entries_;
    next.at(index).stored = true;
    next.at(index).stored_as = stored_as;
    write(next);
    entries_ = std::move(next);
    // Noted after the write, so a failed one reports no renaming. A header of reference A stored
    // as B adds (A, B); stored as A, it adds nothing.
    if (stored_as != entries_[index].header.reference)
        renamed_.emplace_back(entries_[index].header.reference, stored_as);
}

std::vector<std::pair<QString, QString>> header_spool::take_renamed() {
    const std::lock_guard lock(mutex_);
    // Hands each pair out once. The pairs live only in memory, but after a restart
    // stored_reference still finds a renaming in the loaded entries.
    return std::exchange(renamed_, {});
}

void header_spool::drop_stored() {
    const std::lock_guard lock(mutex_);
    std::vector<entry> next;
    std::copy_if(entries_.begin(), entries_.end(), std::back_inserter(next),
                 [](const entry& e) { return !e.stored; });
    if (next.size() == entries_.size())
        return;
    // An empty list is kept as no file at all, which the constructor reads as no entries. A file
    // already gone counts as deleted; any other failure throws before entries_ changes.
    if (!next.empty())
        write(next);
    else if (::unlink(QFile::encodeName(path_).constData()) != 0 && errno != ENOENT)
        fail(path_, context::tr("nelze smazat"));
    entries_ = std::move(next);
}

// Takes no lock, since its callers already hold mutex_. It writes the list it is given, not
// entries_.
void header_spool::write(const std::vector<entry>& entries) {
    QJsonArray array;
    for (const entry& e : entries)
        array.append(to_json(e));
    write_whole_file(path_, QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace quilm
