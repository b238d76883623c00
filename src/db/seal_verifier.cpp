// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/seal_verifier.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace quilm {

// Checks chunks of sealed texts against the stored seals on worker threads while more records are
// still being added. Chunks wait in a queue under one mutex; a worker takes one, waits for the
// seals to be read, verifies it with the lock released and files an outcome, which finish() lays
// out by chain place. The place of a chunk plus the index within it selects the seal, so chunks
// may be finished in any order. The key and the seals are held by reference: both must outlive the
// verifier.
record_chunk::record_chunk(std::size_t first, std::size_t capacity)
    : first_(first) {
    // A weighing's sealed text takes some 80 bytes.
    constexpr std::size_t text_bytes_per_record = 96;
    ids_.reserve(capacity);
    ends_.reserve(capacity);
    texts_.reserve(capacity * text_bytes_per_record);
}

void record_chunk::add(const record_id& id, std::string_view text) {
    ids_.push_back(id);
    texts_.append(text);
    ends_.push_back(texts_.size());
}

// With texts of 5 and 3 bytes ends_ is {5, 8}, so text(1) starts at 5 and takes 3. The view points
// into texts_: it is invalid once the chunk is gone or grows.
std::string_view record_chunk::text(std::size_t k) const {
    const std::size_t begin = k == 0 ? 0 : ends_[k - 1];
    return std::string_view(texts_).substr(begin, ends_[k] - begin);
}

seal_verifier::seal_verifier(const seal_key& key, const std::vector<stored_seal>& seals,
                             std::shared_future<void> seals_read, bool keep_every_text)
    : key_(key)
    , seals_(seals)
    , seals_read_(std::move(seals_read))
    , keep_every_text_(keep_every_text) {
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
    // A worker waiting on seals_read_ is not woken by this, so the join lasts until that future is
    // ready.
    wake_.notify_all();
    threads_.clear();
}

void seal_verifier::add(record_chunk records) {
    {
        const std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(records));
    }
    wake_.notify_one();
}

verified_chain seal_verifier::finish() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: a worker may still hold the last chunk.
    done_.wait(lock, [this] { return waiting_.empty() && busy_ == 0; });
    verified_chain chain;
    // -1 stands for no outcome, 0 for a seal that does not match, 1 for one that does.
    chain.ahead.assign(seals_.size(), -1);
    for (outcome& part : verified_) {
        for (std::size_t k = 0; k < part.cells.size() && part.first + k < seals_.size(); ++k) {
            chain.ahead[part.first + k] = part.cells[k];
        }
        std::move(part.unconfirmed.begin(), part.unconfirmed.end(),
                  std::back_inserter(chain.unconfirmed));
    }
    verified_.clear();
    return chain;
}

void seal_verifier::work() {
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, key_.bytes());
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_) {
            return;
        }
        std::optional<record_chunk> part(std::move(waiting_.front()));
        waiting_.pop_front();
        // Raised under the same lock as the pop, so finish() cannot see an empty queue while this
        // chunk is in hand.
        ++busy_;
        lock.unlock();
        seals_read_.wait();
        outcome found = verify(*part, mac);
        part.reset(); // its texts are freed as soon as they are verified
        lock.lock();
        verified_.push_back(std::move(found));
        --busy_;
        if (waiting_.empty() && busy_ == 0) {
            done_.notify_all();
        }
    }
}

seal_verifier::outcome seal_verifier::verify(const record_chunk& part,
                                             QMessageAuthenticationCode& mac) const {
    outcome found{.first = part.first(), .cells = std::vector<signed char>(part.size(), -1),
                  .unconfirmed = {}};
    for (std::size_t k = 0; k < part.size(); ++k) {
        const std::size_t j = part.first() + k;
        // The previous seal is taken as stored, not recomputed, so no chunk depends on another's
        // result.
        if (j < seals_.size() && seals_[j].id == part.id(k)) {
            found.cells[k] = seal_matches(mac, part.text(k), j > 0 ? &seals_[j - 1] : nullptr,
                                          seals_[j])
                                 ? 1
                                 : 0;
        }
        if (keep_every_text_ || found.cells[k] != 1) {
            found.unconfirmed.emplace_back(j, std::string(part.text(k)));
        }
    }
    return found;
}

} // namespace quilm
