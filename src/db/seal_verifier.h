// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/chain_check.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace quilm {

// Verifies the seals of a chain while its records are still being read: every chunk of records
// read is checked, on threads of its own, against the seals of the same places once the seals
// are there (a chain as it was stored names its records one by one in their order). check_chain
// then takes what was verified ahead instead of verifying it again, so a long session costs
// little more than the time its rows take to read.
class seal_verifier {
public:
    // `seals` is complete once `seals_read` is ready.
    seal_verifier(const seal_key& key, const std::vector<stored_seal>& seals,
                  std::shared_future<void> seals_read);
    // Stops and joins the threads (what they verified is dropped).
    ~seal_verifier();
    seal_verifier(const seal_verifier&) = delete;
    seal_verifier& operator=(const seal_verifier&) = delete;

    // Records from place `first` on, read; they must stay where they are until finish().
    void add(std::size_t first, std::vector<const sealed_record*> records);
    // Waits for every chunk added; the outcome for each of the first `seals` seals.
    verified_ahead finish();

private:
    struct chunk {
        std::size_t first = 0;
        std::vector<const sealed_record*> records;
    };

    void work();
    // The outcome for each record of the chunk (-1 where no seal of the same place names it).
    std::vector<signed char> verify(const chunk& part, QMessageAuthenticationCode& mac) const;

    const seal_key& key_;
    const std::vector<stored_seal>& seals_;
    std::shared_future<void> seals_read_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<chunk> waiting_;                                              // guarded by mutex_
    std::size_t busy_ = 0;                                                   // guarded by mutex_
    bool stopping_ = false;                                                  // guarded by mutex_
    std::vector<std::pair<std::size_t, std::vector<signed char>>> verified_; // guarded by mutex_
    std::vector<std::jthread> threads_; // last: started when everything above exists
};

} // namespace quilm
