// SPDX-License-Identifier: GPL-3.0-or-later
#include "sealed_session.h"

#include "db/database_error.h"
#include "db/event_log.h"

namespace quilm::test {
namespace {

// Records events through data->events() and examines the log in two ways: texts() reads the rows
// back in the order of Poradi, and check_log() verifies the chain of seals with the key. The cases
// tamper with rows, cut the server off, take the table away and edit master data. Events that were
// delayed or refused must still end up in the order taken and in a clean chain. The log of a
// sealed database already begins with the sealing event, so events recorded here come after it.
class event_log_test : public sealed_database_test {
public:
    chain_verdict check_log() {
        reader_connection reader(data->reader_engine());
        // Stays false, so the check is not cancelled and the verdict covers the whole log.
        const cancel_flag go_on{false};
        return check_event_log(reader, &key, test_program, go_on);
    }

    // The texts of the log, oldest first.
    QStringList texts(event_kind kind) {
        query_dataset& q = data->Obecne_dotazy;
        // SQL promises no order without ORDER BY, and the tests compare whole lists.
        q.set_sql(QStringLiteral("SELECT Text FROM udalosti WHERE Druh = :druh ORDER BY Poradi"));
        q.bind(QStringLiteral("druh"), event_kind_code(kind));
        q.open();
        QStringList found;
        for (q.first(); !q.eof(); q.next())
            found << q.value(0).toString();
        return found;
    }

    // This dataset writes the table osoby, which is the name the logged texts carry.
    table_dataset& workers() { return data->tabulka_pracovnici; }
};

TEST_F(event_log_test, a_log_checks_clean_until_an_event_is_changed_or_removed) {
    for (const char* text : {"první", "druhá", "třetí", "čtvrtá"})
        data->events().record(event_kind::query, QString::fromUtf8(text));
    EXPECT_EQ(check_log().state, chain_state::clean);

    // Text alone is overwritten, so the row no longer agrees with its seal. The events after it
    // still count as intact, hence one changed event and not the rest of the chain.
    run(QStringLiteral("UPDATE udalosti SET Text = 'jiná' WHERE Poradi = 2"));
    chain_verdict verdict = check_log();
    EXPECT_EQ(verdict.state, chain_state::broken);
    EXPECT_EQ(verdict.changed, 1);
    EXPECT_EQ(verdict.first_changed->number, 2);

    run(QStringLiteral("DELETE FROM udalosti WHERE Poradi = 2"));
    // The altered row took its own mismatch with it; the one event counted now is number 3, whose
    // predecessor is missing.
    verdict = check_log();
    EXPECT_EQ(verdict.changed, 1);
    EXPECT_EQ(verdict.first_changed->number, 3) << "the event after the gap no longer follows";
}

// While the server cannot be reached events wait, so that recording never holds an operation
// up; they are written in the order taken, with their own times, once it is back.
TEST_F(event_log_test, events_taken_while_the_server_is_away_follow_in_order) {
    data->set_server_unreachable(true);
    data->events().record(event_kind::session_stop, QStringLiteral("Váha 1, reference „A“"));
    data->events().record(event_kind::session_start, QStringLiteral("Váha 1, reference „B“"));
    // texts() can still read the table here, so an empty list shows that the event was held back,
    // not written.
    EXPECT_EQ(texts(event_kind::session_stop), QStringList());
    EXPECT_EQ(data->events().waiting(), 2U);
    data->set_server_unreachable(false);
    // When this call returns, the two waiting events and the new one are in the table, the new one
    // last.
    data->events().record(event_kind::query, QStringLiteral("SELECT 1"));
    EXPECT_EQ(data->events().waiting(), 0U);
    EXPECT_EQ(texts(event_kind::session_start),
              QStringList{QStringLiteral("Váha 1, reference „B“")});
    // The same dataset texts() uses: calling texts() inside the loop below would replace the rows
    // being read.
    query_dataset& q = data->Obecne_dotazy;
    q.open(QStringLiteral("SELECT Druh FROM udalosti ORDER BY Poradi"));
    QStringList kinds;
    for (q.first(); !q.eof(); q.next())
        kinds << q.value(0).toString();
    EXPECT_EQ(kinds, QStringList({"sealing", "session_stop", "session_start", "query"}));
    EXPECT_EQ(check_log().state, chain_state::clean);
}

// An event the database refuses is told and waits for the next one.
TEST_F(event_log_test, an_event_the_database_refuses_waits_for_the_next) {
    // With the table renamed the server still answers but the insert fails. That must throw,
    // unlike an unreachable server, where events wait without an exception.
    run(QStringLiteral("ALTER TABLE udalosti RENAME TO udalosti_jinde"));
    EXPECT_THROW(data->events().record(event_kind::backup, QStringLiteral("zaloha")),
                 database_error);
    EXPECT_EQ(data->events().waiting(), 1U);
    // Renaming the table back keeps the rows sealed so far, so the chain continues from them.
    run(QStringLiteral("ALTER TABLE udalosti_jinde RENAME TO udalosti"));
    data->events().record(event_kind::backup, QStringLiteral("druhá"));
    EXPECT_EQ(texts(event_kind::backup), QStringList({"zaloha", "druhá"}));
    EXPECT_EQ(check_log().state, chain_state::clean);
}

// Every row the master-data tables write is in the log: its table, its key, and each changed
// column with its value before and after.
TEST_F(event_log_test, master_data_changes_are_logged_with_their_values) {
    workers().insert();
    workers().set_value(QStringLiteral("ID"), 17);
    workers().set_value(QStringLiteral("Jmeno"), QStringLiteral("Jan"));
    workers().set_value(QStringLiteral("Prijmeni"), QStringLiteral("Novák"));
    workers().post();
    // set_value() after post() changes the row just posted, with no edit() in between, so the log
    // names the same ID=17.
    workers().set_value(QStringLiteral("Prijmeni"), QStringLiteral("Nováček"));
    workers().set_value(QStringLiteral("Funkce"), QStringLiteral("mistr"));
    workers().post();
    workers().edit();
    workers().post(); // nothing changed, nothing logged
    workers().delete_row();

    // A new or deleted row is logged with the columns that hold a value, so Funkce is absent from
    // the first text. A change lists the columns that differ, with (prázdné) standing for no
    // value.
    EXPECT_EQ(texts(event_kind::data_change),
              QStringList({QStringLiteral("osoby [ID=17] nový řádek: ID: 17; Jmeno: „Jan“; "
                                          "Prijmeni: „Novák“"),
                           QStringLiteral("osoby [ID=17]: Prijmeni: „Novák“ → „Nováček“; Funkce: "
                                          "(prázdné) → „mistr“"),
                           QStringLiteral("osoby [ID=17] smazaný řádek: ID: 17; Jmeno: „Jan“; "
                                          "Prijmeni: „Nováček“; Funkce: „mistr“")}));
    EXPECT_EQ(check_log().state, chain_state::clean);
}

TEST_F(event_log_test, a_product_row_is_named_by_its_record_number) {
    table_dataset& products = data->tabulka_vyrobky;
    products.insert();
    products.set_value(QStringLiteral("nazev"), QStringLiteral("Mouka"));
    products.set_value(QStringLiteral("Qn"), 1000.0);
    products.post();
    products.set_value(QStringLiteral("Qn"), 999.5);
    products.post();
    const QStringList logged = texts(event_kind::data_change);
    // Fatal, because logged[1] is read next and would be out of range in a shorter list.
    ASSERT_EQ(logged.size(), 2);
    // The test sets no key itself; the row is named by the record number it received. Whole
    // numbers are logged without decimals, 1000.0 as 1000.
    EXPECT_EQ(logged[1], QStringLiteral("vyrobky [Cislo_zaznamu=1]: Qn: 1000 → 999.5"));
}

} // namespace
} // namespace quilm::test
