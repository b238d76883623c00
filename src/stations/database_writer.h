// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/database_location.h"
#include "db/seal_key.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

namespace quilm {

class TData_modul;
class event_spool;
class header_spool;
class weighing_spool;

// The one writer of the journal: a thread of its own with a database connection of its own
// (opened the way the data module opens its own) that moves the spool's weighings, the headers
// of sessions and the events of the log into the database in the order they were taken, in batches while it is behind, each row with its seal in the same transaction. A row
// leaves the spool only once the database has confirmed it; a row whose outcome is unknown is
// looked up before it is stored again. The window's thread only appends and reads the state.
//
// Before it writes on a connection it has just opened, it compares the server with the one it
// last wrote to (remembered beside the spool, server_file_suffix): a server of the same system
// identifier on an older timeline is an old primary that came back after a failover, and it is
// refused (the state says so, as an outage with its reason) while the journal keeps the
// weighings; the writer tries again until it reaches the current primary.
//
// After a failure it finds out whether its connection still answers: if not, the server is
// out of reach (the state says so, with the reason, and the writer opens the connection again
// by itself until it answers); if it does, the database refused the rows (the reason is noted
// on the spool for the operator) and they are tried again after a while.
class database_writer {
public:
    struct state {
        std::size_t backlog = 0; // weighings waiting in the spool
        // When the oldest of them was taken into the spool; none without a backlog.
        std::optional<std::chrono::system_clock::time_point> waiting_since;
        bool reachable = true;
        QString reason; // why the server is out of reach
    };

    static constexpr auto retry_interval = std::chrono::milliseconds(500);
    // How often the connection is checked while nothing waits.
    static constexpr auto check_interval = std::chrono::milliseconds(2000);
    static constexpr const char* server_file_suffix = ".server";
    // Each pass stores for at most this long before it looks at the time again.
    static constexpr auto pass_budget = std::chrono::milliseconds(200);

    // Starts the thread on the spools of `data` (which must have a spool), sealing with its key.
    explicit database_writer(TData_modul& data);
    // Stops after the pass it is in, and one more while the server answered: what the last
    // moments of the program recorded (its end) is stored now rather than at the next start.
    ~database_writer();
    database_writer(const database_writer&) = delete;
    database_writer& operator=(const database_writer&) = delete;

    // Something was appended: store it now.
    void wake();
    state current() const;

private:
    void run();
    bool journal_waits() const;
    bool pass(std::unique_ptr<TData_modul>& db);
    // Why the server the connection reaches must not be written to; none when it may be (and
    // then it is remembered).
    std::optional<QString> refuse_server(TData_modul& db);
    void set_reachable(bool reachable, const QString& reason);

    database_location where_;
    std::int32_t program_number_;
    std::optional<seal_key> key_;
    weighing_spool& spool_;
    header_spool* headers_;
    event_spool* events_;
    QString server_file_;
    bool server_checked_ = false;
    std::chrono::steady_clock::time_point next_check_{};

    mutable std::mutex mutex_;
    std::condition_variable woken_;
    bool wake_ = false;
    bool stopping_ = false;
    bool reachable_ = true;
    QString reason_;
    std::thread thread_;
};

} // namespace quilm
