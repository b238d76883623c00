// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/background_reader.h"

#include "db/database_error.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMetaObject>
#include <QTimer>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(background_reader)
};

} // namespace

background_reader::background_reader(std::unique_ptr<database_engine> engine, QObject* parent)
    : QObject(parent)
    , engine_(std::move(engine))
    , thread_([this] { run(); }) {}

background_reader::~background_reader() {
    stop();
}

void background_reader::stop() {
    {
        // A statement the database keeps waiting would hold the join below.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        next_.reset();
        if (running_ && interrupt_) {
            interrupt_();
        }
    }
    if (current_) {
        current_->store(true);
        current_.reset();
        current_failed_ = nullptr;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void background_reader::submit(job work, failure failed, std::chrono::milliseconds deadline) {
    {
        const std::lock_guard lock(mutex_);
        if (stopping_)
            return;
    }
    cancel();
    current_ = std::make_shared<cancel_flag>(false);
    current_failed_ = failed;
    {
        const std::lock_guard lock(mutex_);
        next_ = std::make_unique<pending>(pending{std::move(work), std::move(failed), current_});
    }
    wake_.notify_all();
    emit busy_changed(true);
    if (deadline > no_deadline) {
        QTimer::singleShot(deadline, this,
                           [this, read = current_, deadline] { deadline_passed(read, deadline); });
    }
}

void background_reader::deadline_passed(const std::shared_ptr<cancel_flag>& read,
                                        std::chrono::milliseconds after) {
    if (read != current_) {
        return; // delivered, replaced or cancelled meanwhile
    }
    const failure failed = current_failed_;
    cancel();
    {
        const std::lock_guard lock(mutex_);
        if (running_ == read.get() && interrupt_) {
            interrupt_();
        }
    }
    emit connection_lost();
    failed({.text = context::tr("Databáze neodpověděla do %1 s.")
                         .arg(QLocale().toString(static_cast<double>(after.count()) / 1000.0,
                                                 'g', 3)),
            .connection_lost = true});
}

void background_reader::cancel() {
    if (!current_) {
        return;
    }
    current_->store(true);
    current_.reset();
    current_failed_ = nullptr;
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
    drop_connection(); // closed on the thread that opened it
}

void background_reader::open_connection() {
    auto opened = std::make_unique<reader_connection>(engine_->clone());
    const std::lock_guard lock(mutex_);
    interrupt_ = opened->interrupter();
    connection_ = std::move(opened);
}

void background_reader::drop_connection() {
    {
        const std::lock_guard lock(mutex_);
        interrupt_ = nullptr;
    }
    connection_.reset();
}

void background_reader::run_one(pending& next) {
    if (*next.cancelled) {
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        running_ = next.cancelled.get();
    }
    std::function<void()> completion;
    bool lost = false;
    try {
        completion = read_on_connection(next, lost);
    } catch (const read_cancelled&) {
    } catch (const database_error& error) {
        // The connection may be what failed: the next read opens a new one rather than failing
        // on it for the rest of the run.
        drop_connection();
        completion = [failed = next.failed, why = read_failure{error.message(), lost}] {
            failed(why);
        };
    } catch (const std::exception& error) {
        completion = [failed = next.failed,
                      why = read_failure{QString::fromLocal8Bit(error.what()), lost}] {
            failed(why);
        };
    }
    {
        const std::lock_guard lock(mutex_);
        running_ = nullptr;
    }
    if (completion) {
        deliver(next.cancelled, std::move(completion), lost);
    }
}

std::function<void()> background_reader::read_on_connection(pending& next, bool& lost) {
    const bool reused = connection_ != nullptr;
    if (reused) {
        try {
            return next.work(*connection_, *next.cancelled);
        } catch (const database_error&) {
            // Broken, or the read's own fault: a new connection tells which.
            drop_connection();
        }
        if (*next.cancelled) {
            throw read_cancelled();
        }
    }
    try {
        open_connection();
    } catch (const database_error&) {
        lost = true;
        throw;
    }
    std::function<void()> completion = next.work(*connection_, *next.cancelled);
    // The same read failed on the old connection and succeeded on a new one.
    lost = reused;
    return completion;
}

void background_reader::deliver(const std::shared_ptr<cancel_flag>& read,
                                std::function<void()> completion, bool lost) {
    // Runs later on this object's thread; dropped there if the read was replaced or cancelled
    // meanwhile, and by Qt if this object is gone.
    QMetaObject::invokeMethod(
        this,
        [this, read, completion = std::move(completion), lost] {
            if (lost) {
                emit connection_lost();
            }
            if (read != current_ || *read) {
                return;
            }
            current_.reset();
            current_failed_ = nullptr;
            emit busy_changed(false);
            completion();
        },
        Qt::QueuedConnection);
}

} // namespace quilm
