// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/database_writer.h"

#include "db/data_modul.h"
#include "db/event_spool.h"
#include "stations/spooled_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(database_writer)
};

using server_identity = database_engine::server_identity;

// The file holds one line, the system identifier and the timeline parted by one blank, as
// remember() writes it. A missing or malformed file gives none, which refuse_server() takes as no
// earlier server to compare with.
std::optional<server_identity> read_remembered(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> fields = file.readAll().trimmed().split(' ');
    bool number = false;
    // With any other number of fields `number` stays false, so a wrong field count and an
    // unreadable timeline are rejected by the same test.
    const std::int64_t timeline = fields.size() == 2 ? fields[1].toLongLong(&number) : 0;
    if (!number)
        return std::nullopt;
    return server_identity{.system_identifier = QString::fromLatin1(fields[0]),
                           .timeline = timeline};
}

// Written whole and synced, then renamed over the old one: either the old or the new server.
bool remember(const QString& path, const server_identity& server) {
    const QByteArray text =
        server.system_identifier.toLatin1() + ' ' + QByteArray::number(server.timeline) + '\n';
    const QByteArray partial = QFile::encodeName(path + QStringLiteral(".part"));
    const int fd = ::open(partial.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // A short write counts as a failure. The sync comes before the rename, so that after a power
    // cut the final name cannot stand for contents that never reached the disk.
    const bool written = ::write(fd, text.constData(), text.size()) == text.size() &&
                         ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(partial.constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    // The rename itself lasts only once the folder is synced. This is best effort: its failure
    // does not change the result.
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

} // namespace

database_writer::database_writer(TData_modul& data)
    : where_(data.location())
    , program_number_(data.program_number())
    , spool_(*data.spool())
    , headers_(data.session_headers())
    , events_(data.spooled_events())
    , server_file_(data.spool()->path() + QString::fromLatin1(server_file_suffix)) {
    if (const seal_key* key = data.seals().key())
        key_ = *key;
    // Started last, since run() uses the members set above, the key among them.
    thread_ = std::thread([this] { run(); });
}

database_writer::~database_writer() {
    {
        // Set under the mutex, so the change cannot fall between the thread's test of the
        // condition and its going to sleep, where the notification would be lost.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    woken_.notify_one();
    thread_.join();
}

void database_writer::wake() {
    {
        const std::lock_guard lock(mutex_);
        wake_ = true;
    }
    woken_.notify_one();
}

database_writer::state database_writer::current() const {
    state now{.backlog = spool_.size(),
              .waiting_since = spool_.waiting_since(),
              .reachable = true,
              .reason = {}};
    const std::lock_guard lock(mutex_);
    now.reachable = reachable_;
    now.reason = reason_;
    return now;
}

void database_writer::set_reachable(bool reachable, const QString& reason) {
    // Only the writer thread changes these two, so run() and pass() read reachable_ without the
    // lock; current() needs it.
    const std::lock_guard lock(mutex_);
    reachable_ = reachable;
    reason_ = reason;
}

void database_writer::run() {
    std::unique_ptr<TData_modul> db;
    bool more = true; // an earlier run may have left rows
    while (true) {
        bool last = false;
        {
            std::unique_lock lock(mutex_);
            // While more waits there is no pause between passes. Otherwise the timeout also starts
            // a pass without wake(), which is what drives the retries and the idle checks.
            if (!more)
                woken_.wait_for(lock, retry_interval, [this] { return wake_ || stopping_; });
            last = stopping_;
            wake_ = false;
        }
        if (last) {
            // Tried only on a connection that last answered, so that closing the program does not
            // begin with a reconnection. Rows not confirmed here stay for the next start.
            if (db && reachable_ && journal_waits())
                pass(db);
            return;
        }
        more = pass(db);
    }
}

bool database_writer::journal_waits() const {
    return !spool_.empty() || (headers_ != nullptr && !headers_->empty()) ||
           (events_ != nullptr && !events_->empty());
}

// One pass over what waits; true when more waits and may be stored at once. With nothing to
// store, the connection is still opened at start, opened again after an outage, and checked at
// every check interval, so that an outage is found also on a line that is not weighing.
bool database_writer::pass(std::unique_ptr<TData_modul>& db) {
    const bool waits = journal_waits();
    const auto now = std::chrono::steady_clock::now();
    // The thread comes by every 500 ms, but an idle connection is tested only every 2000 ms; the
    // passes between end here.
    if (!waits && db && reachable_ && now < next_check_)
        return false;
    try {
        if (!db) {
            // If opening throws, `db` stays null and the next pass opens it from the beginning.
            db = std::make_unique<TData_modul>(where_, program_number_);
            if (key_)
                db->seals().start(*key_);
            server_checked_ = false;
        } else if (!reachable_) {
            // The new connection may reach another server, so the identity is checked again before
            // anything is stored.
            db->reconnect();
            server_checked_ = false;
        }
        if (!server_checked_) {
            if (const auto refused = refuse_server(*db)) {
                set_reachable(false, *refused);
                return false;
            }
            server_checked_ = true;
        }
    } catch (const database_error& error) {
        set_reachable(false, error.message());
        return false;
    }
    if (!waits) {
        next_check_ = now + check_interval;
        if (db->reaches_server() && !db->connection_works())
            set_reachable(false, context::tr("Spojení se serverem bylo přerušeno."));
        else
            set_reachable(true, {});
        return false;
    }
    try {
        // With weighings left after the 200 ms budget the result is true, and run() continues
        // without waiting.
        if (forward_journal(*db, spool_, headers_, events_, pass_budget)) {
            set_reachable(true, {});
            return !spool_.empty();
        }
    } catch (const database_error& error) {
        // The spool could not write down what was stored: tried again, nothing stored twice.
        spool_.note_refusal(error.message());
        return false;
    }
    if (db->reaches_server() && !db->connection_works()) {
        // Not refused: the connection broke (the server, the network, a lost answer).
        set_reachable(false, spool_.take_unreported_refusal().value_or(QString()));
    }
    // False also after a refusal, so the same rows are retried after the pause and not in a tight
    // loop.
    return false;
}

std::optional<QString> database_writer::refuse_server(TData_modul& db) {
    const std::optional<server_identity> now = db.server_identity();
    if (!now)
        return std::nullopt;
    const std::optional<server_identity> last = read_remembered(server_file_);
    // With timeline 5 remembered, the same system on 4 is refused, while 5 or 6 passes. Another
    // system identifier passes whatever its timeline.
    if (last && last->system_identifier == now->system_identifier &&
        now->timeline < last->timeline) {
        return context::tr("Server %1 je původní primární server, který se vrátil po převzetí "
                           "provozu jiným serverem (časová osa %2, vážení se naposledy ukládala "
                           "na časové ose %3). Vážení se do něj neukládají; čekají v zásobníku, "
                           "dokud se program nespojí s aktuálním primárním serverem.")
            .arg(where_.server)
            .arg(now->timeline)
            .arg(last->timeline);
    }
    // Written only when the server changed, and before the first row goes to it. If that fails the
    // server is refused, as a later comparison would use an outdated timeline.
    if (now != last && !remember(server_file_, *now)) {
        return context::tr("Nelze zapsat, ke kterému serveru se vážení ukládají (soubor %1).")
            .arg(server_file_);
    }
    return std::nullopt;
}

} // namespace quilm
