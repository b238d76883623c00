// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/engine.h"
#include "db/reader_connection.h"
#include "db/row_stream.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>

namespace quilm {

// Why a read delivered no value: the database's text (or the deadline's), and whether the
// database was found gone (a connection broke or could not be opened, or the deadline passed)
// rather than refusing the read itself.
struct read_failure {
    QString text;
    bool connection_lost = false;
};

// Runs long reads away from the window's thread: one at a time, on a thread of its own, on
// that thread's reader connection (opened at the first read and kept until a read fails). Each
// read's value is handed back whole to the thread this object lives on, by a queued call, so a read
// never touches a widget and a window only ever sees finished values.
//
// A new read replaces the one under way; cancel() stops it at its next row. A replaced or
// cancelled read delivers nothing, neither value nor failure. stop(), and destroying the reader,
// cancel without a word and wait for its thread, which a cancelled read leaves within a row; a
// statement still running is ended (database_engine::interrupter).
//
// A read given a deadline that has not delivered by then fails with a text that says so, is
// cancelled and its statement ended: the window goes on without it, whatever the database does
// meanwhile, and the thread is free for the next read. The thread's
// connection may have broken since the last read (a server restarted, a network gone): a read that
// fails on it runs once more on a new connection. When a connection is found broken, cannot be
// opened, or a deadline passes, connection_lost() tells the owner, so that the other connections
// to the database are checked at once.
class background_reader : public QObject {
    Q_OBJECT
public:
    // `engine`: a copy of the writer's engine (TData_modul::reader_engine).
    explicit background_reader(std::unique_ptr<database_engine> engine, QObject* parent = nullptr);
    ~background_reader() override;

    // Runs read(reader_connection&, const cancel_flag&) on the reader's thread; then, on this
    // object's thread, done(value) with what it returned, or failed(...) with the reason of a
    // failure: a read_failure, or only its text for a `failed` that takes a QString (a read must
    // check nothing else).
    // No deadline: the read takes as long as it takes.
    static constexpr std::chrono::milliseconds no_deadline{0};

    template <typename Read, typename Done, typename Failed>
    void start(Read read, Done done, Failed failed,
               std::chrono::milliseconds deadline = no_deadline);

    // Stops the read under way; nothing of it is delivered.
    void cancel();
    // Cancels the read under way, tells nobody (not even busy_changed) and ends the thread; no
    // read starts afterwards. A window calls it first in its destructor: its parts are gone
    // before its children, and a reader must signal none of them meanwhile.
    void stop();
    // True from start() until the read's value or failure has been delivered or it was
    // cancelled.
    bool busy() const { return current_ != nullptr; }

signals:
    void busy_changed(bool busy);
    void connection_lost();

private:
    // Runs on the reader's thread; returns what is to run on this object's thread.
    using job = std::function<std::function<void()>(reader_connection&, const cancel_flag&)>;
    using failure = std::function<void(const read_failure&)>;

    struct pending {
        job work;
        failure failed;
        std::shared_ptr<cancel_flag> cancelled;
    };

    template <typename Failed>
    static failure failure_of(Failed failed) {
        if constexpr (std::is_invocable_v<Failed&, const read_failure&>) {
            return failed;
        } else {
            return [failed = std::move(failed)](const read_failure& why) { failed(why.text); };
        }
    }

    void submit(job work, failure failed, std::chrono::milliseconds deadline);
    void deadline_passed(const std::shared_ptr<cancel_flag>& read, std::chrono::milliseconds after);
    void run();
    void run_one(pending& next);
    std::function<void()> read_on_connection(pending& next, bool& lost);
    void open_connection();
    void drop_connection();
    void deliver(const std::shared_ptr<cancel_flag>& read, std::function<void()> completion,
                 bool lost);

    std::unique_ptr<database_engine> engine_;
    std::unique_ptr<reader_connection> connection_; // only touched on the reader's thread
    std::shared_ptr<cancel_flag> current_;          // of the read under way; this thread only
    failure current_failed_;                        // of the read under way; this thread only

    std::mutex mutex_;
    std::condition_variable wake_;
    std::unique_ptr<pending> next_; // guarded by mutex_
    bool stopping_ = false;         // guarded by mutex_
    // The read on the reader's thread, and what ends its statement: a read past its deadline is
    // ended so that the thread is free for the next. Guarded by mutex_; the connection is
    // dropped only after its interrupter, so the interrupter never outlives it.
    const cancel_flag* running_ = nullptr;
    std::function<void()> interrupt_;
    std::thread thread_;            // last: started when everything above exists
};

template <typename Read, typename Done, typename Failed>
void background_reader::start(Read read, Done done, Failed failed,
                              std::chrono::milliseconds deadline) {
    using value_type = std::invoke_result_t<Read&, reader_connection&, const cancel_flag&>;
    submit(
        [read = std::move(read), done = std::move(done)](
            reader_connection& connection, const cancel_flag& cancelled) -> std::function<void()> {
            auto value = std::make_shared<value_type>(read(connection, cancelled));
            return [done, value] { done(std::move(*value)); };
        },
        failure_of(std::move(failed)), deadline);
}

} // namespace quilm
