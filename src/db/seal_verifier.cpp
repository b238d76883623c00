// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/seal_verifier.h"

#include <algorithm>

namespace quilm {

// Checks chunks of records against their seals on worker threads while more chunks are still being
// added. add() queues a chunk, work() takes it, waits for the seals and stores what verify()
// returns, and finish() blocks until nothing is queued or in work, then lays the results out by
// place. mutex_ guards the queue, the busy count, the stop flag and the results, but the seals are
// read without it, so they must not change once seals_read_ is ready.
seal_verifier::seal_verifier(const seal_key& key, const std::vector<stored_seal>& seals,
                             std::shared_future<void> seals_read)
    : key_(key)
    , seals_(seals)
    , seals_read_(std::move(seals_read)) {
    for (unsigned i = 0; i < seal_verifying_threads(); ++i) {
        threads_.emplace_back([this] {
            yield_to_the_stations();
            work();
        });
    }
}

seal_verifier::~seal_verifier() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Joins the threads; mutex_ must be free here, since a worker takes it again to see stopping_.
    threads_.clear();
}

void seal_verifier::add(std::size_t first, std::vector<const sealed_record*> records) {
    {
        const std::lock_guard lock(mutex_);
        waiting_.push_back({first, std::move(records)});
    }
    wake_.notify_one();
}

verified_ahead seal_verifier::finish() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return waiting_.empty() && busy_ == 0; });
    verified_ahead outcome(seals_.size(), -1);
    for (const auto& [first, cells] : verified_) {
        for (std::size_t k = 0; k < cells.size() && first + k < outcome.size(); ++k) {
            outcome[first + k] = cells[k];
        }
    }
    return outcome;
}

void seal_verifier::work() {
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, key_.bytes());
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_) {
            return;
        }
        const chunk part = std::move(waiting_.front());
        waiting_.pop_front();
        // Raised under the same lock as the pop: otherwise finish() could find the queue empty
        // while this chunk is still unverified.
        ++busy_;
        lock.unlock();
        // Waited for without the lock, so that add() can go on queueing.
        seals_read_.wait();
        std::vector<signed char> cells = verify(part, mac);
        lock.lock();
        verified_.emplace_back(part.first, std::move(cells));
        --busy_;
        if (waiting_.empty() && busy_ == 0) {
            done_.notify_all();
        }
    }
}

std::vector<signed char> seal_verifier::verify(const chunk& part,
                                               QMessageAuthenticationCode& mac) const {
    std::vector<signed char> cells(part.records.size(), -1);
    for (std::size_t k = 0; k < part.records.size(); ++k) {
        const std::size_t j = part.first + k;
        const sealed_record& record = *part.records[k];
        // Another id at this place leaves -1 (not verified), while 0 means the seal was checked
        // and does not match.
        if (j < seals_.size() && seals_[j].id == record.id) {
            cells[k] =
                seal_matches(mac, record.text, j > 0 ? &seals_[j - 1] : nullptr, seals_[j]) ? 1 : 0;
        }
    }
    return cells;
}

} // namespace quilm
