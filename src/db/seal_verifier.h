// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/chain_check.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace quilm {

// Records read one after another, their sealed texts in one buffer: a long session's texts
// cost one allocation per chunk, not one per record.
class record_chunk {
public:
    // The chunk's records begin at place `first` of the chain; room is made for `capacity`
    // records at once.
    explicit record_chunk(std::size_t first = 0, std::size_t capacity = 0);

    void add(const record_id& id, std::string_view text);

    std::size_t first() const { return first_; }
    std::size_t size() const { return ids_.size(); }
    const record_id& id(std::size_t k) const { return ids_[k]; }
    std::string_view text(std::size_t k) const;

private:
    std::size_t first_;
    std::vector<record_id> ids_;
    std::string texts_;              // every record's text, one after another
    std::vector<std::size_t> ends_;  // where each record's text ends in texts_
};

// What seal_verifier found: for each seal, whether it matches the record of its place, and the
// texts of the records it could not confirm so (by their places), as check_chain still needs them.
struct verified_chain {
    verified_ahead ahead;
    std::vector<std::pair<std::size_t, std::string>> unconfirmed;
};

// Verifies the seals of a chain while its records are still being read: every chunk of records
// read is checked, on threads of its own, against the seals of the same places once the seals
// are there (a chain as it was stored names its records one by one in their order), and then
// freed. Only the texts of records that did not match the seal of their place are kept, as a
// check of a changed chain matches them otherwise; with `keep_every_text` all are. check_chain
// then takes what was verified ahead instead of verifying it again, so a long session costs
// little more than the time its rows take to read.
class seal_verifier {
public:
    // `seals` is complete once `seals_read` is ready.
    seal_verifier(const seal_key& key, const std::vector<stored_seal>& seals,
                  std::shared_future<void> seals_read, bool keep_every_text);
    // Stops and joins the threads (what they verified is dropped).
    ~seal_verifier();
    seal_verifier(const seal_verifier&) = delete;
    seal_verifier& operator=(const seal_verifier&) = delete;

    void add(record_chunk records);
    // Waits for every chunk added; the outcome for each of the seals.
    verified_chain finish();

private:
    struct outcome {
        std::size_t first = 0;
        std::vector<signed char> cells;
        std::vector<std::pair<std::size_t, std::string>> unconfirmed;
    };

    void work();
    // The outcome for each record of the chunk (-1 where no seal of the same place names it).
    outcome verify(const record_chunk& part, QMessageAuthenticationCode& mac) const;

    const seal_key& key_;
    const std::vector<stored_seal>& seals_;
    std::shared_future<void> seals_read_;
    const bool keep_every_text_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<record_chunk> waiting_; // guarded by mutex_
    std::size_t busy_ = 0;             // guarded by mutex_
    bool stopping_ = false;            // guarded by mutex_
    std::vector<outcome> verified_;    // guarded by mutex_
    std::vector<std::jthread> threads_; // last: started when everything above exists
};

} // namespace quilm
