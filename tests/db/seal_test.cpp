// SPDX-License-Identifier: GPL-3.0-or-later
#include "sealed_session.h"

#include "db/event_log.h"

#include <functional>

namespace quilm::test {
namespace {

// Stores sealed weighing sessions, alters the tables with plain SQL and expects the check to tell
// what became of the chain of seals. The fixtures open a database, start sealing with the key they
// hold and in some suites also store a session; a test then changes rows through run() and calls
// check(), which reads through a connection of its own. The verdict gives the state, how many
// records are concerned and the first of them. Order matters: what is stored before start_sealing
// has no seals, and what comes after is chained to the seal before it.
const QString reference = QStringLiteral("O'Neil 22/12");

// The type comes first, then the number: weighing(0, 3) is the row with Typ_vazeni 0 and
// Cislo_vazeni 3.
record_id weighing(int type, int number) {
    return {.kind = record_kind::weighing, .type = type, .number = number};
}
// Type and number equal those of weighing(0, 0); only the kind tells the two apart.
const record_id header{.kind = record_kind::header, .type = 0, .number = 0};

class seal_test : public sealed_database_test {
public:
    void SetUp() override {
        // Opens the database and starts sealing, which has to come before the session is stored,
        // or its records would have no seals.
        sealed_database_test::SetUp();
        store_session(reference);
    }
};

// Every engine gives the values back as they were sealed.
class sealed_on_every_engine : public sealed_fixture<::testing::TestWithParam<test_engine>> {
public:
    void SetUp() override { start(GetParam()); }
};

TEST_P(sealed_on_every_engine, an_untouched_session_checks_clean_and_a_changed_one_broken) {
    store_session(reference);
    EXPECT_EQ(check(reference).state, chain_state::clean);
    run(QStringLiteral("UPDATE vazeni SET Netto = 600 WHERE Typ_vazeni = 0 AND Cislo_vazeni = 3"));
    const chain_verdict verdict = check(reference);
    EXPECT_EQ(verdict.state, chain_state::broken);
    // Only the altered weighing counts; those chained after it still match, since their seals
    // follow its stored seal, which the UPDATE left alone.
    EXPECT_EQ(verdict.changed, 1);
    EXPECT_EQ(verdict.first_changed, weighing(0, 3));
}

// The event log's STOP names the closing; the last weighing, its seal and the closing removed
// leave a whole chain that ends too early.
TEST_P(sealed_on_every_engine, a_stopped_session_without_its_last_weighing_is_changed) {
    store_session(reference);
    // The closing has to be taken first, because the text of the STOP event below carries it.
    const std::optional<record_seals::closing> closing = data->seals().close_session(reference, 0);
    ASSERT_TRUE(closing);
    data->events().record(event_kind::session_stop,
                          QStringLiteral("Váha 2, reference „%1“").arg(reference) +
                              closing_event_text(*closing));
    EXPECT_EQ(check(reference).state, chain_state::clean);
    // The reference holds an apostrophe, which would end the SQL literal unless doubled.
    const QString quoted = QString(reference).replace(u'\'', QStringLiteral("''"));
    run(QStringLiteral("DELETE FROM vazeni WHERE Typ_vazeni = 0 AND Cislo_vazeni = 7"));
    run(QStringLiteral("DELETE FROM pecete WHERE reference = '%1' AND (druh = 4 OR (druh = 1 AND "
                       "Typ_vazeni = 0 AND Cislo_vazeni = 7))")
            .arg(quoted));
    const chain_verdict verdict = check(reference);
    EXPECT_EQ(verdict.state, chain_state::broken);
    // No record left in the tables disagrees with its seal, so the count stays 0 and only
    // weighings_missing tells of the loss.
    EXPECT_EQ(verdict.changed, 0);
    EXPECT_TRUE(verdict.weighings_missing);
}

// Every seal of a sealed session removed and its dates moved before sealing began: changed, not
// unsealed, on every engine.
TEST_P(sealed_on_every_engine, a_session_stripped_of_its_seals_is_no_unsealed_one) {
    store_session(reference);
    const QString quoted = QString(reference).replace(u'\'', QStringLiteral("''"));
    run(QStringLiteral("DELETE FROM pecete WHERE reference = '%1'").arg(quoted));
    run(QStringLiteral("UPDATE vazeni SET Datum_cas = '2020-01-02 08:00:00'"));
    run(QStringLiteral("UPDATE vazeni_hlavicka SET datum = '2020-01-02 08:00:00'"));
    const chain_verdict verdict = check(reference);
    EXPECT_EQ(verdict.state, chain_state::broken);
    // The header and ten weighings, 1 + 10 = 11, each of them now without a seal; the header comes
    // first in the chain.
    EXPECT_EQ(verdict.changed, 11);
    EXPECT_EQ(verdict.first_changed, header);
}

QUILM_ON_EVERY_ENGINE(sealed_on_every_engine);

TEST_F(seal_test, an_untouched_session_checks_clean_and_names_its_last_seal) {
    const chain_verdict verdict = check(reference);
    EXPECT_EQ(verdict.state, chain_state::clean);
    EXPECT_EQ(verdict.changed, 0);
    EXPECT_EQ(verdict.unsealed, 0);
    // The same dataset that run() uses, so its rows must be read before another statement is run.
    query_dataset& q = data->Obecne_dotazy;
    // Kinds below 2 are the seals of the records; the mark of the sealing's start, of kind 2, is
    // left out. Descending order puts the last seal in the first row.
    q.open(QStringLiteral("SELECT pecet FROM pecete WHERE druh < 2 ORDER BY poradi DESC"));
    ASSERT_EQ(q.record_count(), 11);
    q.first();
    EXPECT_EQ(verdict.last_seal, q.value(0).toString().toLatin1());
}

// Needed ahead because tampering takes the fixture as an argument while the fixture's base is a
// template over tampering.
class tampering_test;

struct tampering {
    const char* name;
    std::function<void(tampering_test&)> tamper;
    // Records the verdict must count, which can be more than were touched: a replaced key touches
    // no row and concerns all 11.
    int changed;
    // The first record in chain order that fails, not always the one tampered with: when a
    // weighing goes together with its seal, it is the next one that shows the gap.
    record_id first;
};

class tampering_test : public sealed_fixture<::testing::TestWithParam<tampering>> {
public:
    void SetUp() override {
        start(test_engine::sqlite);
        store_session(reference);
    }

    // Gives SQLite's own row key, by which rows can be reordered. The weighing must exist, because
    // the first row is read straight away.
    qlonglong rowid_of(int type, int number) {
        query_dataset& q = data->Obecne_dotazy;
        q.open(QStringLiteral("SELECT rowid FROM vazeni WHERE Typ_vazeni = %1 AND Cislo_vazeni = "
                              "%2")
                   .arg(type)
                   .arg(number));
        q.first();
        return q.value(0).toLongLong();
    }
};

TEST_P(tampering_test, is_told_from_the_first_record_concerned) {
    const tampering& c = GetParam();
    // The case gets the fixture itself, so it can replace the key as well as change rows; check()
    // then uses whatever key the fixture holds.
    c.tamper(*this);
    const chain_verdict verdict = check(reference);
    EXPECT_EQ(verdict.state, chain_state::broken);
    EXPECT_EQ(verdict.changed, c.changed);
    ASSERT_TRUE(verdict.first_changed.has_value());
    EXPECT_EQ(verdict.first_changed->kind, c.first.kind);
    EXPECT_EQ(verdict.first_changed->type, c.first.type);
    EXPECT_EQ(verdict.first_changed->number, c.first.number);
}

INSTANTIATE_TEST_SUITE_P(
    stored_session, tampering_test,
    ::testing::Values(
        tampering{"netto_changed",
                  [](tampering_test& t) {
                      t.run(QStringLiteral("UPDATE vazeni SET Netto = 600 WHERE Typ_vazeni = 0 "
                                           "AND Cislo_vazeni = 3"));
                  },
                  1, weighing(0, 3)},
        tampering{"row_deleted",
                  [](tampering_test& t) {
                      // The seal stays behind without a record, and the verdict names the weighing
                      // the seal was made for.
                      t.run(QStringLiteral(
                          "DELETE FROM vazeni WHERE Typ_vazeni = 0 AND Cislo_vazeni = 4"));
                  },
                  1, weighing(0, 4)},
        tampering{"row_inserted",
                  [](tampering_test& t) {
                      // Takes weighing 7 as the pattern and stores it as number 8 with the same
                      // reference and date; plain SQL makes no seal for it.
                      t.run(QStringLiteral("INSERT INTO vazeni SELECT 8, reference, 0, 501, 513.5, "
                                           "Datum_cas, 500, 0, 0 FROM vazeni WHERE Cislo_vazeni "
                                           "= 7"));
                  },
                  1, weighing(0, 8)},
        tampering{"a_copy_of_a_row_inserted",
                  [](tampering_test& t) {
                      // Both rows match the one seal of weighing 2; a seal covers a single row, so
                      // the second counts as changed.
                      t.run(QStringLiteral("INSERT INTO vazeni SELECT * FROM vazeni WHERE "
                                           "Typ_vazeni = 0 AND Cislo_vazeni = 2"));
                  },
                  1, weighing(0, 2)},
        tampering{
            "two_rows_swapped",
            [](tampering_test& t) {
                // Both rowids are read before anything moves. A rowid is unique, so the fifth is
                // parked at -1: with rowids 7 and 8, 7 goes to -1, 8 to 7 and -1 to 8.
                const qlonglong fifth = t.rowid_of(0, 5);
                const qlonglong sixth = t.rowid_of(0, 6);
                t.run(QStringLiteral("UPDATE vazeni SET rowid = -1 WHERE rowid = %1").arg(fifth));
                t.run(QStringLiteral("UPDATE vazeni SET rowid = %1 WHERE rowid = %2")
                          .arg(fifth)
                          .arg(sixth));
                // No value has changed, only the order of the rows, and the swap is expected to
                // count as one change at weighing 5, where the order first fails.
                t.run(QStringLiteral("UPDATE vazeni SET rowid = %1 WHERE rowid = -1").arg(sixth));
            },
            1, weighing(0, 5)},
        tampering{
            "header_qn_changed",
            [](tampering_test& t) { t.run(QStringLiteral("UPDATE vazeni_hlavicka SET Qn = 480")); },
            1, header},
        // A value a reader would take for another one: a date with something after it, a
        // fraction in a whole-number column.
        tampering{"date_with_text_after_it",
                  [](tampering_test& t) {
                      t.run(QStringLiteral("UPDATE vazeni SET Datum_cas = Datum_cas || ' x' WHERE "
                                           "Typ_vazeni = 0 AND Cislo_vazeni = 3"));
                  },
                  1, weighing(0, 3)},
        tampering{"date_of_the_header_with_text_after_it",
                  [](tampering_test& t) {
                      t.run(QStringLiteral("UPDATE vazeni_hlavicka SET datum = datum || ' x'"));
                  },
                  1, header},
        tampering{"regulation_mark_with_a_fraction",
                  [](tampering_test& t) {
                      // SQLite keeps 0.4 even in a column of integer affinity, because converting
                      // it would lose the fraction, so the check really meets it.
                      t.run(QStringLiteral("UPDATE vazeni SET Regulacni_zaznam = 0.4 WHERE "
                                           "Typ_vazeni = 0 AND Cislo_vazeni = 2"));
                  },
                  1, weighing(0, 2)},
        tampering{"shift_with_a_fraction",
                  [](tampering_test& t) {
                      // Cut to a whole number 1.6 gives 1, rounded it gives 2; either way the
                      // fraction must not vanish before the comparison.
                      t.run(QStringLiteral("UPDATE vazeni_hlavicka SET smena = 1.6"));
                  },
                  1, header},
        tampering{"scale_number_with_a_fraction",
                  [](tampering_test& t) {
                      t.run(QStringLiteral("UPDATE vazeni_hlavicka SET cislo_vahy = 2.4"));
                  },
                  1, header},
        tampering{"lot_with_a_fraction",
                  [](tampering_test& t) {
                      t.run(QStringLiteral("UPDATE vazeni_hlavicka SET Max_hod_produkce = 500.4"));
                  },
                  1, header},
        tampering{"sample_row_and_its_seal_deleted",
                  [](tampering_test& t) {
                      // Both tables have these columns, so one condition removes the weighing and
                      // its seal. Nothing left names the lost weighing, and weighing 4, whose seal
                      // follows the removed one, is reported.
                      const QString where =
                          QStringLiteral(" WHERE Typ_vazeni = 1 AND Cislo_vazeni = 0");
                      t.run(QStringLiteral("DELETE FROM vazeni") + where);
                      t.run(QStringLiteral("DELETE FROM pecete") + where);
                  },
                  1, weighing(0, 4)},
        tampering{
            "every_seal_deleted",
            [](tampering_test& t) { t.run(QStringLiteral("DELETE FROM pecete WHERE druh < 2")); },
            11, header},
        // Passed off as a session stored before sealing began.
        tampering{"every_seal_of_the_session_deleted_and_its_dates_moved_before_sealing",
                  [](tampering_test& t) {
                      t.run(QStringLiteral("DELETE FROM pecete WHERE reference = '%1'")
                                .arg(QString(reference).replace(u'\'', QStringLiteral("''"))));
                      t.run(QStringLiteral("UPDATE vazeni SET Datum_cas = '2020-01-02 08:00:00'"));
                      t.run(QStringLiteral(
                          "UPDATE vazeni_hlavicka SET datum = '2020-01-02 08:00:00'"));
                      // This weighing already counts because its seal is gone, so the expected
                      // number stays 11.
                      t.run(QStringLiteral("UPDATE vazeni SET Netto = 600 WHERE Typ_vazeni = 0 "
                                           "AND Cislo_vazeni = 3"));
                  },
                  11, header},
        tampering{"key_replaced", [](tampering_test& t) { t.key = seal_key::generate(); }, 11,
                  header}),
    [](const ::testing::TestParamInfo<tampering>& info) { return std::string(info.param.name); });

TEST_F(seal_test, a_check_without_a_key_says_so) {
    // A null key stands for no key: the session is untouched, yet the answer is neither clean nor
    // broken.
    EXPECT_EQ(check(reference, nullptr).state, chain_state::no_key);
}

// A tail removed while the program runs is not closed over: the next weighing follows the seal
// that was removed, and the chain shows the gap from there.
TEST_F(seal_test, a_tail_removed_while_weighing_goes_on_breaks_the_chain) {
    const QString last = QStringLiteral(" WHERE Typ_vazeni = 0 AND Cislo_vazeni = 7");
    run(QStringLiteral("DELETE FROM vazeni") + last);
    run(QStringLiteral("DELETE FROM pecete") + last);
    // Stored under the number of the removed one. Had the program taken the last seal from the
    // table, this seal would follow weighing 6 and the chain would show no gap.
    store_sealed_weighing(reference, 0, 7, 500.5);
    const chain_verdict verdict = check(reference);
    EXPECT_EQ(verdict.state, chain_state::broken);
    EXPECT_EQ(verdict.changed, 1);
    EXPECT_EQ(verdict.first_changed, weighing(0, 7));
}

TEST_F(seal_test, sessions_keep_chains_of_their_own) {
    const QString other = QStringLiteral("B-2");
    store_header(other, QDateTime::currentDateTime());
    store_sealed_weighing(other, 0, 0, 499.5);
    run(QStringLiteral("UPDATE vazeni SET Netto = 1 WHERE reference = 'B-2'"));
    EXPECT_EQ(check(reference).state, chain_state::clean);
    EXPECT_EQ(check(other).state, chain_state::broken);
}

// Sessions stored before the records began to be sealed have no seals; they are unsealed, and
// a session continued since then checks its sealed part.
class unsealed_session_test : public sealed_database_test {
protected:
    // Set in the constructor because it must be known when SetUp calls start().
    unsealed_session_test() { sealed_from_the_start = false; }

    void SetUp() override {
        sealed_database_test::SetUp();
        const QDateTime hour_ago = this_minute().addSecs(-3600);
        store_header(reference, hour_ago);
        for (int i = 0; i < 3; ++i) {
            // Despite its name this stores no seal here, as sealing has not been started yet.
            store_sealed_weighing(reference, 0, i, 500 + i, hour_ago);
        }
        // Comes last: sessions already in the database at this moment are the ones listed as older
        // than the sealing.
        data->start_sealing(key);
    }
};

TEST_F(unsealed_session_test, a_session_stored_before_sealing_began_is_unsealed) {
    const chain_verdict verdict = check(reference);
    EXPECT_EQ(verdict.state, chain_state::unsealed);
    EXPECT_EQ(verdict.changed, 0);
    // The header and three weighings: 1 + 3 = 4.
    EXPECT_EQ(verdict.unsealed, 4);
}

TEST_F(unsealed_session_test, a_session_continued_since_then_checks_its_sealed_weighings) {
    store_sealed_weighing(reference, 0, 3, 503);
    store_sealed_weighing(reference, 0, 4, 504);
    // Matching seals on weighings 3 and 4 do not make the session clean while it holds unsealed
    // records.
    EXPECT_EQ(check(reference).state, chain_state::unsealed);
    run(QStringLiteral("UPDATE vazeni SET Netto = 1 WHERE Cislo_vazeni = 4"));
    const chain_verdict verdict = check(reference);
    EXPECT_EQ(verdict.state, chain_state::broken);
    EXPECT_EQ(verdict.first_changed, weighing(0, 4));
}

// A row added later with an old date stands after the sealed ones and is no unsealed record.
TEST_F(unsealed_session_test, a_row_added_with_an_old_date_is_not_taken_for_unsealed) {
    store_sealed_weighing(reference, 0, 3, 503);
    // The copy keeps the hour-old date of weighing 0, so a check going by dates alone would take
    // it for stored before sealing.
    run(QStringLiteral("INSERT INTO vazeni SELECT 9, reference, 0, 501, 513.5, Datum_cas, 500, 0, "
                       "0 FROM vazeni WHERE Cislo_vazeni = 0"));
    const chain_verdict verdict = check(reference);
    EXPECT_EQ(verdict.state, chain_state::broken);
    EXPECT_EQ(verdict.changed, 1);
    EXPECT_EQ(verdict.first_changed, weighing(0, 9));
}

// A database whose sealing began before the sessions were listed (its mark says so) reads its old
// sessions by their dates until a console starts with its key and lists them; from then on a
// sealed session stripped of its seals is a changed one.
TEST_F(unsealed_session_test, a_database_sealed_before_sessions_were_listed_lists_them_once) {
    // Removes what start_sealing wrote in SetUp; below, only a mark of the older form is put back.
    run(QStringLiteral("DELETE FROM pecete WHERE druh IN (2, 5)"));
    const QDateTime began = this_minute().addSecs(-60);
    // The mark carries a seal of its own, made with the fixture's key over the text for this
    // moment and stored as hex.
    run(QStringLiteral("INSERT INTO pecete (druh, reference, poradi, cas, pecet) VALUES (2, '', 0, "
                       "'%1', '%2')")
            .arg(
                began.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                QString::fromLatin1(
                    seal_of(key, sealing_start_text(began, mark_form::before_lists), {}).toHex())));
    EXPECT_EQ(check(reference).state, chain_state::unsealed);
    // This start finds the old mark and takes the list; the next one must find the list and add
    // nothing, which the count of events below shows.
    data->start_sealing(key, record_seals::key_origin::kept);
    EXPECT_EQ(check(reference).state, chain_state::unsealed);
    data->start_sealing(key, record_seals::key_origin::kept);
    query_dataset& q = data->Obecne_dotazy;
    q.open(QStringLiteral("SELECT Text FROM udalosti ORDER BY Poradi DESC"));
    ASSERT_EQ(q.record_count(), 2); // the start, and the list taken once
    q.first();
    EXPECT_EQ(q.value(0).toString(),
              QStringLiteral("Sepsány relace uložené před zahájením pečetění: 1."));

    // Stored after the list was taken, so old dates no longer help once its seals are gone.
    const QString later = QStringLiteral("L-2");
    store_header(later, QDateTime::currentDateTime());
    store_sealed_weighing(later, 0, 0, 500);
    run(QStringLiteral("DELETE FROM pecete WHERE reference = 'L-2'"));
    run(QStringLiteral("UPDATE vazeni SET Datum_cas = '2020-01-02 08:00:00' WHERE reference = "
                       "'L-2'"));
    run(QStringLiteral("UPDATE vazeni_hlavicka SET datum = '2020-01-02 08:00:00' WHERE "
                       "reference = 'L-2'"));
    const chain_verdict verdict = check(later);
    EXPECT_EQ(verdict.state, chain_state::broken);
    EXPECT_EQ(verdict.changed, 2);
}

// The marks removed as well, to pass a session stripped of its seals off as older: the console's
// next start with its key writes the mark again and lists nothing, so the session stays changed.
TEST_F(unsealed_session_test, a_kept_key_lists_nothing_when_the_mark_is_gone) {
    const QString later = QStringLiteral("L-3");
    store_header(later, QDateTime::currentDateTime());
    store_sealed_weighing(later, 0, 0, 500);
    run(QStringLiteral("DELETE FROM pecete WHERE reference = 'L-3' OR druh = 2"));
    run(QStringLiteral("UPDATE vazeni SET Datum_cas = '2020-01-02 08:00:00' WHERE reference = "
                       "'L-3'"));
    // Being told that the key was kept, the start cannot take the missing mark for a new database.
    // Were the sessions listed now, this one would be on the list and pass as unsealed.
    data->start_sealing(key, record_seals::key_origin::kept);
    EXPECT_EQ(check(later).state, chain_state::broken);
    query_dataset& q = data->Obecne_dotazy;
    q.open(QStringLiteral("SELECT Text FROM udalosti ORDER BY Poradi DESC"));
    q.first();
    EXPECT_TRUE(q.value(0).toString().startsWith(
        QStringLiteral("Značka zahájení pečetění v databázi chyběla")));
}

// A session stopped and continued: the weighings after its closing follow it in the chain, and
// each closing counts the weighings before it.
TEST_F(seal_test, a_continued_session_is_chained_after_its_closing) {
    // No STOP event is recorded in this test, so what is missing is found from the closings alone.
    ASSERT_TRUE(data->seals().close_session(reference, 0));
    store_sealed_weighing(reference, 0, 8, 501);
    EXPECT_EQ(check(reference).state, chain_state::clean);
    ASSERT_TRUE(data->seals().close_session(reference, 0));
    EXPECT_EQ(check(reference).state, chain_state::clean);
    // The weighing after the first closing removed with its seal: the second closing counts it.
    run(QStringLiteral("DELETE FROM vazeni WHERE Cislo_vazeni = 8"));
    run(QStringLiteral("DELETE FROM pecete WHERE druh = 1 AND Cislo_vazeni = 8"));
    const chain_verdict verdict = check(reference);
    EXPECT_EQ(verdict.state, chain_state::broken);
    EXPECT_TRUE(verdict.weighings_missing);
    // The closing's number is the count of weighings it covers: the ten first stored and the one
    // added after, 10 + 1 = 11.
    EXPECT_EQ(verdict.first_changed,
              (record_id{.kind = record_kind::closing, .type = 0, .number = 11}));
}

TEST_F(unsealed_session_test, sealing_begins_once_for_a_key) {
    // The second start with the same key, after the one in SetUp; neither a second mark nor a
    // second event may come of it.
    data->start_sealing(key);
    query_dataset& q = data->Obecne_dotazy;
    q.open(QStringLiteral("SELECT COUNT(*) FROM pecete WHERE druh = 2"));
    q.first();
    EXPECT_EQ(q.value(0).toInt(), 1);
    q.open(QStringLiteral("SELECT Druh FROM udalosti"));
    ASSERT_EQ(q.record_count(), 1);
    q.first();
    EXPECT_EQ(q.value(0).toString(), event_kind_code(event_kind::sealing));
}

} // namespace
} // namespace quilm::test

namespace quilm::test {
namespace {

// The check verifies a long session in chunks of 1024 records (its header first, then weighing
// n at place n + 1) and frees every text that matched the seal of its place: changes at the
// edge of a chunk, across two chunks, and a seal that names a record whose text was freed.
struct long_chain_tampering {
    const char* name;
    // Null means the case is no single statement: the test then swaps two rows itself.
    const char* sql;
    int changed;
    record_id first;
};

class long_chain_test : public sealed_fixture<::testing::TestWithParam<long_chain_tampering>> {
public:
    // With the header this makes 2101 records, so two full chunks and a third of 53: weighings 0
    // to 1022, 1023 to 2046 and 2047 to 2099.
    static constexpr int weighings = 2100;

    void SetUp() override {
        start(test_engine::sqlite);
        store_header(reference, QDateTime::currentDateTime());
        for (int number = 0; number < weighings; ++number) {
            // The net weight runs from 480 to 520 and repeats after 41 weighings, so neighbours
            // differ: 1022 has 518 and 1023 has 519.
            store_sealed_weighing(reference, 0, number, 480.0 + number % 41);
        }
    }

    qlonglong rowid_of(int number) {
        query_dataset& q = data->Obecne_dotazy;
        // The number is enough, since this database holds one session with weighings of type 0
        // alone.
        q.open(QStringLiteral("SELECT rowid FROM vazeni WHERE Cislo_vazeni = %1").arg(number));
        q.first();
        return q.value(0).toLongLong();
    }
};

// Runs without a parameter on a fixture made for parameters, which works because SetUp does not
// call GetParam().
TEST_F(long_chain_test, an_untouched_long_session_checks_clean) {
    const chain_verdict verdict = check(reference);
    EXPECT_EQ(verdict.state, chain_state::clean);
    EXPECT_EQ(verdict.changed, 0);
}

TEST_P(long_chain_test, is_told_from_the_first_record_concerned) {
    const long_chain_tampering& c = GetParam();
    if (c.sql != nullptr) {
        run(QString::fromLatin1(c.sql));
    } else {
        // The last weighing of the first chunk and the first of the second change places.
        const qlonglong last = rowid_of(1022);
        // Weighing 1022 has place 1023, the last of places 0 to 1023, and weighing 1023 has place
        // 1024.
        const qlonglong first = rowid_of(1023);
        run(QStringLiteral("UPDATE vazeni SET rowid = -1 WHERE rowid = %1").arg(last));
        run(QStringLiteral("UPDATE vazeni SET rowid = %1 WHERE rowid = %2").arg(last).arg(first));
        run(QStringLiteral("UPDATE vazeni SET rowid = %1 WHERE rowid = -1").arg(first));
    }
    const chain_verdict verdict = check(reference);
    EXPECT_EQ(verdict.state, chain_state::broken);
    EXPECT_EQ(verdict.changed, c.changed);
    ASSERT_TRUE(verdict.first_changed.has_value());
    EXPECT_EQ(verdict.first_changed->number, c.first.number);
    EXPECT_EQ(verdict.first_changed->kind, c.first.kind);
}

// Where a case deletes a weighing its seal stays, so even the last one, 2099, with nothing after
// it to show a gap, leaves a trace.
INSTANTIATE_TEST_SUITE_P(
    chunks, long_chain_test,
    ::testing::Values(
        long_chain_tampering{"last_of_a_chunk_changed",
                             "UPDATE vazeni SET Netto = 600 WHERE Cislo_vazeni = 1022", 1,
                             weighing(0, 1022)},
        long_chain_tampering{"first_of_a_chunk_changed",
                             "UPDATE vazeni SET Netto = 600 WHERE Cislo_vazeni = 1023", 1,
                             weighing(0, 1023)},
        long_chain_tampering{"first_of_a_chunk_deleted",
                             "DELETE FROM vazeni WHERE Cislo_vazeni = 1023", 1, weighing(0, 1023)},
        long_chain_tampering{"last_row_deleted", "DELETE FROM vazeni WHERE Cislo_vazeni = 2099", 1,
                             weighing(0, 2099)},
        long_chain_tampering{"rows_swapped_across_two_chunks", nullptr, 1, weighing(0, 1022)},
        // The seal of weighing 3 renamed to weighing 1500, whose own seal matched in its place:
        // the renamed seal takes weighing 1500 (changed), weighing 3 has no seal and the seal of
        // 1500 no record.
        long_chain_tampering{"a_seal_renamed_to_a_record_of_a_later_chunk",
                             "UPDATE pecete SET Cislo_vazeni = 1500 WHERE druh = 1 AND "
                             "Cislo_vazeni = 3",
                             3, weighing(0, 3)}),
    [](const ::testing::TestParamInfo<long_chain_tampering>& info) {
        return std::string(info.param.name);
    });

} // namespace
} // namespace quilm::test
