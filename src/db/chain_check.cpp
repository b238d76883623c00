// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/chain_check.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <thread>
#include <unordered_map>

namespace quilm {
namespace {

constexpr int no_record = -1;
// Below this many seals the threads cost more than they save.
constexpr std::size_t seals_per_thread = 4096;

struct id_hash {
    std::size_t operator()(const record_id& id) const {
        const auto mix = static_cast<std::uint64_t>(id.number) * 0x9E3779B97F4A7C15ULL ^
                         (static_cast<std::uint64_t>(id.type) << 48) ^
                         static_cast<std::uint64_t>(id.kind);
        return static_cast<std::size_t>(mix ^ (mix >> 29));
    }
};

// For each seal, the index of the record it names (no_record when there is none): the first
// record of that name not named by an earlier seal.
std::vector<int> match_records(const std::vector<sealed_record>& records,
                               const std::vector<stored_seal>& seals) {
    std::vector<int> matched(seals.size(), no_record);
    // A chain as it was stored names its records one by one in their order.
    bool in_step = records.size() == seals.size();
    for (std::size_t j = 0; in_step && j < seals.size(); ++j) {
        in_step = seals[j].id == records[j].id;
    }
    if (in_step) {
        for (std::size_t j = 0; j < seals.size(); ++j) {
            matched[j] = static_cast<int>(j);
        }
        return matched;
    }
    // Otherwise each name keeps a list of its records, first one first.
    std::unordered_map<record_id, int, id_hash> first_of;
    first_of.reserve(records.size());
    std::vector<int> next_of(records.size(), no_record);
    for (int i = static_cast<int>(records.size()) - 1; i >= 0; --i) {
        auto [entry, added] = first_of.try_emplace(records[static_cast<std::size_t>(i)].id, i);
        if (!added) {
            next_of[static_cast<std::size_t>(i)] = entry->second;
            entry->second = i;
        }
    }
    for (std::size_t j = 0; j < seals.size(); ++j) {
        const auto entry = first_of.find(seals[j].id);
        if (entry != first_of.end() && entry->second != no_record) {
            matched[j] = entry->second;
            entry->second = next_of[static_cast<std::size_t>(entry->second)];
        }
    }
    return matched;
}

// Whether each matched seal equals the seal of its record after the stored seal before it.
// Every seal is checked on its own, so the work is split over the machine's cores.
// A seal that needs a freed text sets `text_missing`.
std::vector<char> verify_seals(const seal_key& key, const std::vector<sealed_record>& records,
                               const std::vector<stored_seal>& seals,
                               const std::vector<int>& matched, const verified_ahead* ahead,
                               std::atomic<bool>& text_missing) {
    std::vector<char> good(seals.size(), 0);
    const auto verify = [&](std::size_t begin, std::size_t end) {
        QMessageAuthenticationCode mac(QCryptographicHash::Sha256, key.bytes());
        for (std::size_t j = begin; j < end; ++j) {
            if (matched[j] == no_record) {
                continue;
            }
            if (ahead != nullptr && matched[j] == static_cast<int>(j) && j < ahead->size() &&
                (*ahead)[j] >= 0) {
                good[j] = static_cast<char>((*ahead)[j]);
                continue;
            }
            const sealed_record& record = records[static_cast<std::size_t>(matched[j])];
            if (record.text_freed) {
                text_missing = true;
                continue;
            }
            good[j] = seal_matches(mac, record.text,
                                   j > 0 ? &seals[j - 1] : nullptr, seals[j])
                          ? 1
                          : 0;
        }
    };
    const std::size_t threads =
        std::clamp<std::size_t>(seals.size() / seals_per_thread, 1, seal_verifying_threads());
    if (threads == 1) {
        verify(0, seals.size());
        return good;
    }
    std::vector<std::jthread> workers;
    const std::size_t share = (seals.size() + threads - 1) / threads;
    for (std::size_t begin = 0; begin < seals.size(); begin += share) {
        workers.emplace_back([&verify, begin, end = std::min(seals.size(), begin + share)] {
            yield_to_the_stations();
            verify(begin, end);
        });
    }
    workers.clear(); // joins them
    return good;
}

// Of the seals in `chain` (indexes of good seals in the chain's order), those whose records
// stand in their order: the longest run of increasing record indexes. The others were moved.
std::vector<char> in_order(const std::vector<int>& chain, const std::vector<int>& matched) {
    std::vector<char> kept(chain.size(), 1);
    const auto record_at = [&](std::size_t k) {
        return matched[static_cast<std::size_t>(chain[k])];
    };
    bool increasing = true;
    for (std::size_t k = 1; k < chain.size() && increasing; ++k) {
        increasing = record_at(k - 1) < record_at(k);
    }
    if (increasing) {
        return kept;
    }
    // Patience sorting: tails[l] ends the best run of length l + 1 found so far.
    std::vector<std::size_t> tails;
    std::vector<int> before(chain.size(), -1);
    for (std::size_t k = 0; k < chain.size(); ++k) {
        const auto place =
            std::lower_bound(tails.begin(), tails.end(), record_at(k),
                             [&](std::size_t t, int record) { return record_at(t) < record; });
        if (place != tails.begin()) {
            before[k] = static_cast<int>(*(place - 1));
        }
        if (place == tails.end()) {
            tails.push_back(k);
        } else {
            *place = k;
        }
    }
    std::fill(kept.begin(), kept.end(), 0);
    for (int k = tails.empty() ? -1 : static_cast<int>(tails.back()); k >= 0;
         k = before[static_cast<std::size_t>(k)]) {
        kept[static_cast<std::size_t>(k)] = 1;
    }
    return kept;
}

// Counts the changed records and remembers the first one in reading order. Positions are
// twice a record's index; a missing record stands just after the record before it.
class changes {
public:
    void add(long position, const record_id& id) {
        ++count_;
        if (position < first_position_) {
            first_position_ = position;
            first_ = id;
        }
    }
    int count() const { return count_; }
    const std::optional<record_id>& first() const { return first_; }

private:
    int count_ = 0;
    long first_position_ = std::numeric_limits<long>::max();
    std::optional<record_id> first_;
};

} // namespace

unsigned seal_verifying_threads() {
    return std::max(1U, std::thread::hardware_concurrency() / 2);
}

void yield_to_the_stations() {
    // Linux gives every thread a nice value of its own.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
}

std::optional<seal_bytes> seal_from_hex(std::string_view hex) {
    // The value of each hexadecimal digit, -1 for any other character.
    static constexpr std::array<signed char, 256> digits = [] {
        std::array<signed char, 256> table{};
        table.fill(-1);
        for (int d = 0; d < 10; ++d) {
            table['0' + d] = static_cast<signed char>(d);
        }
        for (int d = 0; d < 6; ++d) {
            table['a' + d] = table['A' + d] = static_cast<signed char>(10 + d);
        }
        return table;
    }();
    seal_bytes seal;
    if (hex.size() != 2 * seal.size()) {
        return std::nullopt;
    }
    int invalid = 0;
    for (std::size_t i = 0; i < seal.size(); ++i) {
        const int high = digits[static_cast<unsigned char>(hex[2 * i])];
        const int low = digits[static_cast<unsigned char>(hex[2 * i + 1])];
        invalid |= high | low;
        seal[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    if (invalid < 0) {
        return std::nullopt;
    }
    return seal;
}

bool seal_matches(QMessageAuthenticationCode& mac, std::string_view text,
                  const stored_seal* previous, const stored_seal& seal) {
    if (!seal.readable) {
        return false;
    }
    mac.reset();
    mac.addData(text.data(), static_cast<qsizetype>(text.size()));
    if (previous != nullptr && previous->readable) {
        mac.addData(reinterpret_cast<const char*>(previous->seal.data()),
                    static_cast<qsizetype>(previous->seal.size()));
    }
    const QByteArray expected = mac.result();
    return std::memcmp(expected.constData(), seal.seal.data(), seal.seal.size()) == 0;
}

QByteArray seal_of(const seal_key& key, std::string_view text, const QByteArray& previous) {
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, key.bytes());
    mac.addData(text.data(), static_cast<qsizetype>(text.size()));
    mac.addData(previous);
    return mac.result();
}

namespace {

std::optional<chain_verdict> check(const seal_key& key, const std::vector<sealed_record>& records,
                                   const std::vector<stored_seal>& seals,
                                   const verified_ahead* ahead) {
    const std::vector<int> matched = match_records(records, seals);
    std::atomic<bool> text_missing = false;
    const std::vector<char> good = verify_seals(key, records, seals, matched, ahead, text_missing);
    if (text_missing) {
        return std::nullopt;
    }

    // Rows of one table must stand in the order of their seals; a header, in a table of its
    // own, has no place among them.
    std::vector<int> good_chain;
    int first_sealed = static_cast<int>(records.size());
    for (std::size_t j = 0; j < seals.size(); ++j) {
        if (!good[j]) {
            continue;
        }
        const record_kind kind = records[static_cast<std::size_t>(matched[j])].id.kind;
        if (kind == record_kind::header) {
            first_sealed = std::min(first_sealed, matched[j]);
        } else if (kind != record_kind::closing) {
            good_chain.push_back(static_cast<int>(j));
        }
    }
    const std::vector<char> kept = in_order(good_chain, matched);

    changes found;
    std::vector<char> claimed(records.size(), 0);
    for (std::size_t k = 0; k < good_chain.size(); ++k) {
        const int record = matched[static_cast<std::size_t>(good_chain[k])];
        if (kept[k]) {
            first_sealed = std::min(first_sealed, record);
        } else {
            found.add(2L * record, records[static_cast<std::size_t>(record)].id);
        }
    }
    long last_position = -1;
    for (std::size_t j = 0; j < seals.size(); ++j) {
        const int record = matched[j];
        if (record == no_record) {
            found.add(last_position + 1, seals[j].id);
            continue;
        }
        claimed[static_cast<std::size_t>(record)] = 1;
        last_position = 2L * record;
        if (!good[j]) {
            found.add(last_position, records[static_cast<std::size_t>(record)].id);
        }
    }
    int unsealed = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (claimed[i]) {
            continue;
        }
        if (records[i].before_sealing && static_cast<int>(i) < first_sealed) {
            ++unsealed;
        } else {
            found.add(2L * static_cast<long>(i), records[i].id);
        }
    }

    chain_verdict verdict;
    verdict.changed = found.count();
    verdict.first_changed = found.first();
    verdict.unsealed = unsealed;
    verdict.state = found.count() > 0 ? chain_state::broken
                    : unsealed > 0    ? chain_state::unsealed
                                      : chain_state::clean;
    if (!seals.empty() && seals.back().readable) {
        const seal_bytes& last = seals.back().seal;
        verdict.last_seal = QByteArray(reinterpret_cast<const char*>(last.data()),
                                       static_cast<qsizetype>(last.size()))
                                .toHex();
    }
    return verdict;
}

} // namespace

chain_verdict check_chain(const seal_key& key, const std::vector<sealed_record>& records,
                          const std::vector<stored_seal>& seals, const verified_ahead* ahead) {
    // Without freed texts every seal finds its record's text.
    return *check(key, records, seals, ahead);
}

std::optional<chain_verdict> check_verified_chain(const seal_key& key,
                                                  const std::vector<sealed_record>& records,
                                                  const std::vector<stored_seal>& seals,
                                                  const verified_ahead& ahead) {
    return check(key, records, seals, &ahead);
}

} // namespace quilm
