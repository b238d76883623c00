// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/database_writer.h"

#include "db/data_modul.h"
#include "stations/spooled_store.h"

namespace quilm {

database_writer::database_writer(TData_modul& data)
    : where_(data.location())
    , program_number_(data.program_number())
    , spool_(*data.spool())
    , headers_(data.session_headers()) {
    if (const seal_key* key = data.seals().key())
        key_ = *key;
    thread_ = std::thread([this] { run(); });
}

database_writer::~database_writer() {
    {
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
    state now{.backlog = spool_.size(), .waiting_since = spool_.waiting_since()};
    const std::lock_guard lock(mutex_);
    now.reachable = reachable_;
    now.reason = reason_;
    return now;
}

void database_writer::set_reachable(bool reachable, const QString& reason) {
    const std::lock_guard lock(mutex_);
    reachable_ = reachable;
    reason_ = reason;
}

void database_writer::run() {
    std::unique_ptr<TData_modul> db;
    bool more = true; // an earlier run may have left rows
    while (true) {
        {
            std::unique_lock lock(mutex_);
            if (!more)
                woken_.wait_for(lock, retry_interval, [this] { return wake_ || stopping_; });
            if (stopping_)
                return;
            wake_ = false;
        }
        more = pass(db);
    }
}

// One pass over what waits; true when more waits and may be stored at once.
bool database_writer::pass(std::unique_ptr<TData_modul>& db) {
    const bool waits = !spool_.empty() || (headers_ != nullptr && !headers_->empty());
    if (!waits)
        return false;
    try {
        if (!db) {
            db = std::make_unique<TData_modul>(where_, program_number_);
            if (key_)
                db->seals().start(*key_);
        } else if (!reachable_) {
            db->reconnect();
        }
    } catch (const database_error& error) {
        set_reachable(false, error.message());
        return false;
    }
    try {
        if (forward_journal(*db, spool_, headers_, pass_budget)) {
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
    return false;
}

} // namespace quilm
