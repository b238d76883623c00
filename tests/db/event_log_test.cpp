// SPDX-License-Identifier: GPL-3.0-or-later
#include "sealed_session.h"

#include "db/event_log.h"

namespace quilm::test {
namespace {

class event_log_test : public sealed_database_test {
public:
    chain_verdict check_log() {
        reader_connection reader(data->reader_engine());
        const cancel_flag go_on{false};
        return check_event_log(reader, &key, test_program, go_on);
    }

    // The texts of the log, oldest first.
    QStringList texts(event_kind kind) {
        query_dataset& q = data->Obecne_dotazy;
        q.set_sql(QStringLiteral("SELECT Text FROM udalosti WHERE Druh = :druh ORDER BY Poradi"));
        q.bind(QStringLiteral("druh"), event_kind_name(kind));
        q.open();
        QStringList found;
        for (q.first(); !q.eof(); q.next())
            found << q.value(0).toString();
        return found;
    }

    table_dataset& workers() { return data->tabulka_pracovnici; }
};

TEST_F(event_log_test, a_log_checks_clean_until_an_event_is_changed_or_removed) {
    for (const char* text : {"první", "druhá", "třetí", "čtvrtá"})
        data->events().record(event_kind::query, QString::fromUtf8(text));
    EXPECT_EQ(check_log().state, chain_state::clean);

    run(QStringLiteral("UPDATE udalosti SET Text = 'jiná' WHERE Poradi = 2"));
    chain_verdict verdict = check_log();
    EXPECT_EQ(verdict.state, chain_state::broken);
    EXPECT_EQ(verdict.changed, 1);
    EXPECT_EQ(verdict.first_changed->number, 2);

    run(QStringLiteral("DELETE FROM udalosti WHERE Poradi = 2"));
    verdict = check_log();
    EXPECT_EQ(verdict.changed, 1);
    EXPECT_EQ(verdict.first_changed->number, 3) << "the event after the gap no longer follows";
}

// Every row the master-data tables write is in the log: its table, its key, and each changed
// column with its value before and after.
TEST_F(event_log_test, master_data_changes_are_logged_with_their_values) {
    workers().insert();
    workers().set_value(QStringLiteral("ID"), 17);
    workers().set_value(QStringLiteral("Jmeno"), QStringLiteral("Jan"));
    workers().set_value(QStringLiteral("Prijmeni"), QStringLiteral("Novák"));
    workers().post();
    workers().set_value(QStringLiteral("Prijmeni"), QStringLiteral("Nováček"));
    workers().set_value(QStringLiteral("Funkce"), QStringLiteral("mistr"));
    workers().post();
    workers().edit();
    workers().post(); // nothing changed, nothing logged
    workers().delete_row();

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
    ASSERT_EQ(logged.size(), 2);
    EXPECT_EQ(logged[1], QStringLiteral("vyrobky [Cislo_zaznamu=1]: Qn: 1000 → 999.5"));
}

} // namespace
} // namespace quilm::test
