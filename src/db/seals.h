// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/chain_check.h"
#include "db/engine.h"
#include "db/seal_key.h"
#include "db/weighing_row.h"

#include <QByteArray>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace quilm {

// The last link of a chain: its place (poradi, from 0) and its seal (32 bytes).
struct chain_link {
    std::int64_t place = -1;
    QByteArray seal;
};

// The last link of each chain this program wrote in this run. A new record of such a chain
// follows what the program wrote, not what is stored: records removed meanwhile leave a gap that
// every later check shows instead of being closed over, and a link another writer added
// meanwhile makes the chain's primary key refuse the write. Only a chain not written yet in this
// run is taken up from the database.
class chain_memory {
public:
    const chain_link* last_written(const QString& chain) const;
    void remember(const QString& chain, const chain_link& link);
    // After a write whose outcome is not known: every chain is read from the database again.
    void forget_all() { last_.clear(); }

private:
    std::map<QString, chain_link> last_;
};

// The last link of one chain as the database holds it: `query` (kept by its owner between calls)
// runs `sql`, which names the chain's key twice, as :<key_name> and :same_<key_name>; an empty
// link when the chain has none. database_error when the statement fails.
chain_link read_last_link(const QSqlDatabase& db, QSqlQuery& query, const QString& sql,
                          const QString& key_name, const QVariant& key);

// The tables pecete and udalosti, where a database has them not (a new one, or one made before
// they existed); database_error when they cannot be made.
void create_missing_seal_tables(QSqlDatabase& db, const database_engine& engine);

// The seals of the stored weighings and session headers on the data module's connection.
// Until start() gives it a key nothing is sealed.
class record_seals {
public:
    record_seals(const QSqlDatabase& db, const database_engine& engine);

    // Seals from now on with the key. A database without a mark of the start of sealing under
    // this key gets one (now), and with a key `made_now` the sessions stored before it are
    // listed under the key: only a session of that list is told apart as unsealed, any other
    // without seals is a changed one. A database whose sealing began before sessions were
    // listed gets its list, and a mark that says so, at its first start with a kept key. A kept
    // key in a database without its mark lists nothing: the mark was removed (to pass sessions
    // stripped of their seals off as older), and the sessions without seals stay changed.
    // database_error when the mark or the list cannot be written.
    enum class key_origin { made_now, kept };
    struct begun {
        bool marked = false;                // sealing began now
        std::optional<std::int64_t> listed; // the sessions of an older database listed now
        bool mark_renewed = false;          // the key's mark was gone and is written again
    };
    begun start(seal_key key, key_origin origin = key_origin::made_now);

    // The key's file, whose rights a check reports (key_readable_by_others).
    void set_key_file(const QString& path) { key_file_ = path; }
    // Whether the key's file may be read by its group or others now; false when none is set.
    bool key_readable_by_others() const;
    const seal_key* key() const { return key_ ? &*key_ : nullptr; }

    // Whether the database holds any seal or mark, under whatever key.
    bool any_stored();

    // Seals a weighing as it is taken, before it is stored or spooled: its place and seal
    // follow `spooled` (the last weighing of its session still waiting in the spool) or else
    // the chain's last link this program wrote or the database holds. Left unsealed, to be
    // sealed when it is stored, without a key, behind a spooled weighing of its session that is
    // unsealed itself, or when the database, not to be asked (`may_ask` false) or refusing,
    // cannot tell the chain's last link.
    void seal_taken(weighing_row& row, const weighing_row* spooled, bool may_ask);
    // A weighing sealed when taken is in the database or the spool now: the session's next
    // weighing follows it.
    void taken(const weighing_row& row);

    // Ends a session's chain at its STOP: a closing after its last link that counts its
    // weighings (those stored and the `waiting` ones still in the spool), sealed in the chain,
    // in a write of its own. Nothing without a key. database_error when it cannot be written.
    struct closing {
        std::int64_t weighings = 0;
        QByteArray seal;
    };
    std::optional<closing> close_session(const QString& reference, std::int64_t waiting);
    // The same closing written within the caller's transaction; `closed` once it committed.
    struct closing_written {
        closing counted;
        chain_link link;
    };
    std::optional<closing_written> write_closing(const QString& reference, std::int64_t waiting);
    void closed(const QString& reference, const closing_written& written);

    chain_memory& memory() { return memory_; }
    // Drops the prepared statements before the connection is opened again.
    void release();

private:
    friend class sealed_write;
    // The stored last link of a session's chain.
    chain_link stored_last_link(const QString& reference);
    // The link before a new one of a session's chain: what this program wrote, else what is
    // stored.
    chain_link last_link(const QString& reference);
    struct own_marks {
        bool before_lists = false; // a mark of a start of sealing before sessions were listed
        bool with_list = false;    // a mark of a start of sealing with its list
    };
    own_marks read_own_marks();
    // The mark of a start of sealing with its list, now, and the list of the sessions without a
    // header seal when `listing` (their number).
    std::int64_t mark_and_list(bool listing);
    void insert_seal_row_of(record_kind kind, const QString& reference, const record_id& id,
                            std::int64_t place, const QVariant& time, const QByteArray& seal);

    QSqlDatabase db_;
    const database_engine& engine_;
    std::optional<seal_key> key_;
    QString key_file_;
    chain_memory memory_;
    QSqlQuery last_link_;
    QSqlQuery insert_;
};

// One write of session records and their seals, all in one transaction: construct it, insert
// the rows, seal() each row inserted, commit(). Whatever fails rolls the whole write back, so a
// row is never stored without its seal. Without a key the rows are written unsealed.
class sealed_write {
public:
    explicit sealed_write(record_seals& seals);
    ~sealed_write();
    sealed_write(const sealed_write&) = delete;
    sealed_write& operator=(const sealed_write&) = delete;

    // Seals a weighing or header row just inserted, given by its values as they were bound, by
    // column name (":Netto" or "Netto", any case).
    void seal(record_kind kind, const bound_values& row);
    // Seals a weighing just inserted: with the seal it got when it was taken, else now.
    void seal(const weighing_row& row);
    void commit();

private:
    record_seals& seals_;
    std::vector<std::pair<QString, chain_link>> written_;
    bool done_ = false;
};

// The values of a weighing by column name, as they are bound and sealed.
bound_values weighing_values(const weighing_row& row);

// The sealed text of a weighing or header row from its values by column name.
std::string sealed_row_text(record_kind kind, const bound_values& row);

// The marks of the start of sealing: their time and seal. They stand under the empty
// reference, which no session has.
inline const QString select_sealing_marks =
    QStringLiteral("SELECT cas, pecet FROM pecete WHERE reference = '' AND druh = 2");

// The sealed text of the mark of the start of sealing; a mark written with the list of the
// sessions stored before it is sealed as such, so that a reader knows the list is there.
enum class mark_form { before_lists, with_list };
std::string sealing_start_text(const QDateTime& when, mark_form form);
// The sealed text of a closing that counts `weighings`.
std::string closing_text(std::int64_t weighings);
// The sealed text of a session stored before sealing began, listed under a negative poradi
// outside every chain.
std::string stored_before_sealing_text(const QString& reference);
// The list rows stand below the session's chain (poradi < 0): the look-up seeks them, instead of
// passing over every seal of a long session.
inline const QString select_listed_before_sealing = QStringLiteral(
    "SELECT pecet FROM pecete WHERE reference = :reference AND poradi < 0 AND druh = 5");

// The first 16 digits of a seal in two groups ("3f2a9c1b 7d4e0a55"), enough to hold a printed
// protocol or an event against the database; empty without a seal.
QString short_seal(const QByteArray& hex);

// A seal in hexadecimal as stored, as its 32 bytes; empty when the text is no seal.
QByteArray seal_bytes_from_hex(std::string_view hex);

} // namespace quilm
