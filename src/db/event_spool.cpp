// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/event_spool.h"

#include "db/whole_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <unistd.h>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(event_spool)
};

// The time goes out as milliseconds since the epoch and the kind as its code, so neither depends
// on time zone or language. The two parts of the position are written as text, because a JSON
// number in Qt holds no full unsigned 64-bit value.
QJsonObject to_json(const event_spool::entry& e) {
    return {{"cas", e.time.toMSecsSinceEpoch()},
            {"druh", event_kind_code(e.kind)},
            {"text", e.text},
            {"po_plneni", QString::number(e.after.generation)},
            {"po_vazeni", QString::number(e.after.ordinal)},
            {"uzavira", e.closes},
            {"misto", qint64(e.place)}};
}

// Every field there and of its type; an entry is never made up of defaults.
std::optional<event_spool::entry> from_json(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const auto text = [&](const char* name) { return o.value(QLatin1StringView(name)); };
    bool generation_read = false;
    bool ordinal_read = false;
    const std::optional<event_kind> kind = event_kind_of_stored(text("druh").toString());
    // Filled first and judged below: the filler kind and the -2 for a missing place never leave
    // this function. -1 is a valid place, that of an event no try was made for yet.
    event_spool::entry e{
        .time = QDateTime::fromMSecsSinceEpoch(text("cas").toInteger()),
        .kind = kind.value_or(event_kind::program_start),
        .text = text("text").toString(),
        .after = {.generation = text("po_plneni").toString().toULongLong(&generation_read),
                  .ordinal = text("po_vazeni").toString().toULongLong(&ordinal_read)},
        .closes = text("uzavira").toString(),
        .place = text("misto").toInteger(-2)};
    if (!kind || !text("cas").isDouble() || !text("text").isString() || !generation_read ||
        !ordinal_read || !text("uzavira").isString() || e.place < -1)
        return std::nullopt;
    return e;
}

} // namespace

event_spool::event_spool(QString path)
    : path_(std::move(path)) {
    const std::optional<QJsonArray> read = read_whole_json_array(path_);
    if (!read)
        return;
    const QJsonArray& entries = *read;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const std::optional<entry> e = from_json(entries[i]);
        // One unreadable entry refuses the whole file, so no event drops silently out of the
        // middle of the order; the message counts entries from 1.
        if (!e)
            throw spool_error(context::tr("Soubor %1 je poškozený: záznam %2 není událost.")
                                  .arg(path_)
                                  .arg(i + 1));
        entries_.push_back(*e);
    }
}

bool event_spool::empty() const {
    const std::lock_guard lock(mutex_);
    return entries_.empty();
}

std::size_t event_spool::size() const {
    const std::lock_guard lock(mutex_);
    return entries_.size();
}

std::deque<event_spool::entry> event_spool::entries() const {
    const std::lock_guard lock(mutex_);
    return entries_;
}

std::optional<event_spool::entry> event_spool::front() const {
    const std::lock_guard lock(mutex_);
    return entries_.empty() ? std::nullopt : std::optional(entries_.front());
}

void event_spool::append(const entry& event) {
    const std::lock_guard lock(mutex_);
    // The change is made on a copy and written first; when write throws, entries_ is still what it
    // was before the call. set_front_place and pop_front work the same way.
    std::deque<entry> next = entries_;
    next.push_back(event);
    write(next);
    entries_ = std::move(next);
}

void event_spool::set_front_place(std::int64_t place) {
    const std::lock_guard lock(mutex_);
    std::deque<entry> next = entries_;
    // at() throws std::out_of_range when no event waits, before anything is written.
    next.at(0).place = place;
    write(next);
    entries_ = std::move(next);
}

void event_spool::pop_front() {
    const std::lock_guard lock(mutex_);
    std::deque<entry> next = entries_;
    // The list must hold an event: pop_front on an empty deque is undefined.
    next.pop_front();
    if (next.empty()) {
        // The last event takes the file with it, and the constructor reads a missing file as no
        // events; a file already gone counts as removed.
        if (::unlink(QFile::encodeName(path_).constData()) != 0 && errno != ENOENT)
            throw spool_error(context::tr("Soubor %1 nelze smazat.").arg(path_));
    } else {
        write(next);
    }
    entries_ = std::move(next);
}

// Callers hold mutex_, which is not recursive, so locking it again here would deadlock. The list
// to write is passed in, since entries_ still holds the old one.
void event_spool::write(const std::deque<entry>& entries) {
    QJsonArray array;
    for (const entry& e : entries)
        array.append(to_json(e));
    write_whole_file(path_, QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace quilm
