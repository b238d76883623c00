// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/engine.h"
#include "db/reader_connection.h"
#include "db/row_stream.h"

#include <QObject>
#include <QString>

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

// Runs long reads away from the window's thread: one at a time, on a thread of its own, on
// that thread's reader connection (opened at the first read and kept until a read fails). Each
// read's value is handed back whole to the thread this object lives on, by a queued call, so a read
// never touches a widget and a window only ever sees finished values.
//
// A new read replaces the one under way; cancel() stops it at its next row. A replaced or
// cancelled read delivers nothing, neither value nor failure. stop(), and destroying the reader,
// cancel without a word and wait for its thread, which a cancelled read leaves within a row.
class background_reader : public QObject {
    Q_OBJECT
public:
    // `engine`: a copy of the writer's engine (TData_modul::reader_engine).
    explicit background_reader(std::unique_ptr<database_engine> engine, QObject* parent = nullptr);
    ~background_reader() override;

    // Runs read(reader_connection&, const cancel_flag&) on the reader's thread; then, on this
    // object's thread, done(value) with what it returned, or failed(text) with the reason of a
    // failure (the database's text; a read must check nothing else).
    template <typename Read, typename Done, typename Failed>
    void start(Read read, Done done, Failed failed);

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

private:
    // Runs on the reader's thread; returns what is to run on this object's thread.
    using job = std::function<std::function<void()>(reader_connection&, const cancel_flag&)>;
    using failure = std::function<void(const QString&)>;

    struct pending {
        job work;
        failure failed;
        std::shared_ptr<cancel_flag> cancelled;
    };

    void submit(job work, failure failed);
    void run();
    void run_one(pending& next);
    void deliver(const std::shared_ptr<cancel_flag>& read, std::function<void()> completion);

    std::unique_ptr<database_engine> engine_;
    std::unique_ptr<reader_connection> connection_; // only touched on the reader's thread
    std::shared_ptr<cancel_flag> current_;          // of the read under way; this thread only

    std::mutex mutex_;
    std::condition_variable wake_;
    std::unique_ptr<pending> next_; // guarded by mutex_
    bool stopping_ = false;         // guarded by mutex_
    std::thread thread_;            // last: started when everything above exists
};

template <typename Read, typename Done, typename Failed>
void background_reader::start(Read read, Done done, Failed failed) {
    using value_type = std::invoke_result_t<Read&, reader_connection&, const cancel_flag&>;
    submit(
        [read = std::move(read), done = std::move(done)](
            reader_connection& connection, const cancel_flag& cancelled) -> std::function<void()> {
            auto value = std::make_shared<value_type>(read(connection, cancelled));
            return [done, value] { done(std::move(*value)); };
        },
        std::move(failed));
}

} // namespace quilm
