// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/background_reader.h"

#include "db/database_error.h"

#include <QMetaObject>

namespace quilm {

background_reader::background_reader(std::unique_ptr<database_engine> engine, QObject* parent)
    : QObject(parent)
    , engine_(std::move(engine))
    , thread_([this] { run(); }) {}

background_reader::~background_reader() {
    stop();
}

void background_reader::stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        next_.reset();
    }
    if (current_) {
        current_->store(true);
        current_.reset();
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void background_reader::submit(job work, failure failed) {
    {
        const std::lock_guard lock(mutex_);
        if (stopping_)
            return;
    }
    cancel();
    current_ = std::make_shared<cancel_flag>(false);
    {
        const std::lock_guard lock(mutex_);
        next_ = std::make_unique<pending>(pending{std::move(work), std::move(failed), current_});
    }
    wake_.notify_all();
    emit busy_changed(true);
}

void background_reader::cancel() {
    if (!current_) {
        return;
    }
    current_->store(true);
    current_.reset();
    emit busy_changed(false);
}

void background_reader::run() {
    for (;;) {
        std::unique_ptr<pending> next;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || next_; });
            if (stopping_) {
                break;
            }
            next = std::move(next_);
        }
        run_one(*next);
    }
    connection_.reset(); // closed on the thread that opened it
}

void background_reader::run_one(pending& next) {
    const cancel_flag& cancelled = *next.cancelled;
    if (cancelled) {
        return;
    }
    std::function<void()> completion;
    try {
        if (!connection_) {
            connection_ = std::make_unique<reader_connection>(engine_->clone());
        }
        completion = next.work(*connection_, cancelled);
    } catch (const read_cancelled&) {
        return;
    } catch (const database_error& error) {
        // The connection may be what failed (a server restarted, a network gone): the next read
        // opens a new one rather than failing on it for the rest of the run.
        connection_.reset();
        completion = [failed = next.failed, text = error.message()] { failed(text); };
    } catch (const std::exception& error) {
        completion = [failed = next.failed, text = QString::fromLocal8Bit(error.what())] {
            failed(text);
        };
    }
    deliver(next.cancelled, std::move(completion));
}

void background_reader::deliver(const std::shared_ptr<cancel_flag>& read,
                                std::function<void()> completion) {
    // Runs later on this object's thread; dropped there if the read was replaced or cancelled
    // meanwhile, and by Qt if this object is gone.
    QMetaObject::invokeMethod(
        this,
        [this, read, completion = std::move(completion)] {
            if (read != current_ || *read) {
                return;
            }
            current_.reset();
            emit busy_changed(false);
            completion();
        },
        Qt::QueuedConnection);
}

} // namespace quilm
