// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/seal_key.h"

#include <QByteArray>
#include <QMessageAuthenticationCode>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quilm {

// Which kind of record a seal covers; the number stands in pecete.druh. A closing ends a
// session's chain at its STOP with the number of its weighings; a session stored before sealing
// began is listed under the key, one row each.
enum class record_kind : int {
    header = 0,
    weighing = 1,
    sealing_start = 2,
    event = 3,
    closing = 4,
    stored_before_sealing = 5,
};

// A record as its seal names it: a session's header, a weighing by its type and number within
// the session, a closing by the number of weighings it counts, or an event by its place in the
// program's log.
struct record_id {
    record_kind kind = record_kind::weighing;
    std::int64_t type = 0;
    std::int64_t number = 0;
    bool operator==(const record_id&) const = default;
};

// A stored record of a chain, in the order in which the readers read it.
struct sealed_record {
    record_id id;
    std::string text;            // its values as a seal covers them (sealed_text)
    bool before_sealing = false; // stored before the database's records began to be sealed
    // Its text matched the seal of its place while it was read (seal_verifier) and was freed.
    bool text_freed = false;
};

// The 32 bytes of a seal.
using seal_bytes = std::array<std::uint8_t, 32>;

// A stored seal of a chain, in the chain's order.
struct stored_seal {
    record_id id;
    seal_bytes seal{};
    bool readable = false; // false when what is stored is no seal
};

// A seal stored in hexadecimal; none when the text is no seal.
std::optional<seal_bytes> seal_from_hex(std::string_view hex);

enum class chain_state {
    clean,    // every record is there, unchanged and in its place
    unsealed, // nothing is wrong, but records stored before sealing began have no seal
    broken,   // records were changed, removed, added or moved
    no_key,   // no key to check with
};

// What a chain check found.
struct chain_verdict {
    chain_state state = chain_state::clean;
    // Records changed, missing, added without a seal or out of their place.
    int changed = 0;
    // The first of them in the order the records are read.
    std::optional<record_id> first_changed;
    // Records stored before sealing began (they are not counted as changed).
    int unsealed = 0;
    // The chain's last stored seal in hexadecimal, empty without any.
    QByteArray last_seal;
    // Weighings a closing of the chain or the session's STOP in the event log counts are gone
    // (also: the closing the STOP names is gone).
    bool weighings_missing = false;
    bool operator==(const chain_verdict&) const = default;
};

// The seal of a record: HMAC-SHA-256 under the key over its sealed text followed by the seal
// before it in its chain (nothing for the first). A changed, removed, added or reordered record
// breaks the chain there.
QByteArray seal_of(const seal_key& key, std::string_view text, const QByteArray& previous);

// Whether `seal` is the seal of a record's text after `previous` (none for the first seal of a
// chain): one step of check_chain, on a code the caller keeps for the key.
bool seal_matches(QMessageAuthenticationCode& mac, std::string_view text,
                  const stored_seal* previous, const stored_seal& seal);

// How many threads verify seals at once: half the machine's cores, so that the window's thread
// (on which the stations weigh) always finds one free.
unsigned seal_verifying_threads();
// Makes the calling thread yield to the program's other threads (a higher nice value).
void yield_to_the_stations();

// Seals verified ahead, while the records were still being read (seal_verifier): for seal j, 1
// when it matches record j of the chain in step, 0 when not, -1 when it was not tried.
using verified_ahead = std::vector<signed char>;

// Checks a chain: each seal, in the chain's order, is matched with the first record of its name
// not matched yet and must equal the seal of that record's text after the seal stored before
// it; the matched records must stand in the seals' order. Every seal without its record, record
// whose seal does not match, record without a seal and record out of its place counts once as
// changed. A record without a seal stored before sealing began and read before every sealed one
// counts as unsealed instead. Headers and closings, kept apart from the weighings, have no place
// among them. Touches no database, so any thread may run it; a long chain is
// checked on several threads.
chain_verdict check_chain(const seal_key& key, const std::vector<sealed_record>& records,
                          const std::vector<stored_seal>& seals,
                          const verified_ahead* ahead = nullptr);

// The same on records whose texts were freed once they matched the seal of their place
// (text_freed): nothing when a seal needs one of them all the same (a chain that names a
// record twice), then the chain must be checked with every text.
std::optional<chain_verdict> check_verified_chain(const seal_key& key,
                                                  const std::vector<sealed_record>& records,
                                                  const std::vector<stored_seal>& seals,
                                                  const verified_ahead& ahead);

} // namespace quilm
