// SPDX-License-Identifier: GPL-3.0-or-later
#include "database_fixture.h"

#include "db/database_error.h"

#include <QSignalSpy>
#include <functional>

namespace quilm::test {
namespace {

// Drives table_dataset through its states (browse, insert, edit, inactive) and compares what it
// shows with what the database holds. SetUp adds three workers through the dataset itself, so
// insert, set_value and post have to work before any test body begins. A change lives only in the
// dataset until post, or a move that posts it, writes it; cancel and close drop it. stored_rows()
// checks this from outside with a query through Obecne_dotazy. Rows count from 0, and the tests
// rely on the workers standing in the order Novák, Svoboda, Dvořák.
class table_dataset_test : public database_test {
protected:
    void SetUp() override {
        database_test::SetUp();
        // A skip in the base SetUp only returns from that function, so without this test the rows
        // below would be added with no database to take them.
        if (IsSkipped()) {
            return;
        }
        for (const auto& [id, surname] : {std::pair{1, "Novák"}, {2, "Svoboda"}, {3, "Dvořák"}}) {
            add_worker(id, QString::fromUtf8(surname));
        }
    }

    // A posted row stays current, so SetUp ends on Dvořák, the last one added; tests that need
    // another starting row move there first.
    void add_worker(int id, const QString& surname) {
        workers().insert();
        workers().set_value(QStringLiteral("ID"), id);
        workers().set_value(QStringLiteral("Jmeno"), QStringLiteral("Jan"));
        workers().set_value(QStringLiteral("Prijmeni"), surname);
        workers().post();
    }

    table_dataset& workers() { return data->tabulka_pracovnici; }

    // The column was written as Prijmeni and is read here as prijmeni: column names are found
    // whatever their case.
    QString surname() { return workers().value(QStringLiteral("prijmeni")).toString(); }

    // What another reader of the table sees: only posted rows.
    int stored_rows(const QString& table) {
        // The table name is joined into the SQL as it stands, since a name cannot be bound like a
        // value; pass only plain table names.
        query_dataset& q = data->Obecne_dotazy;
        q.open(QStringLiteral("select * from ") + table);
        return q.record_count();
    }
};

TEST_P(table_dataset_test, master_tables_are_open_from_the_start) {
    EXPECT_EQ(data->tabulka_vyrobky.state(), dataset_state::browse);
    // No products were added, so the table is open but empty, and -1 stands for no current row.
    EXPECT_EQ(data->tabulka_vyrobky.current_row(), -1);
    EXPECT_EQ(workers().state(), dataset_state::browse);
    EXPECT_EQ(workers().record_count(), 3);
}

TEST_P(table_dataset_test, navigation_stops_at_both_ends) {
    workers().first();
    EXPECT_TRUE(workers().bof());
    EXPECT_EQ(surname(), QStringLiteral("Novák"));
    // A step back from the first row is no error: the dataset stays on row 0 and bof() stays true.
    workers().prior();
    EXPECT_TRUE(workers().bof());
    EXPECT_EQ(workers().current_row(), 0);
    workers().next();
    EXPECT_FALSE(workers().bof());
    EXPECT_FALSE(workers().eof());
    EXPECT_EQ(surname(), QStringLiteral("Svoboda"));
    workers().next();
    EXPECT_FALSE(workers().eof()) << "standing on the last row is not yet the end";
    // Only a step that finds no further row sets eof(), and the last row stays current. last()
    // below sets it at once, unlike next() arriving on the same row.
    workers().next();
    EXPECT_TRUE(workers().eof());
    EXPECT_EQ(surname(), QStringLiteral("Dvořák"));
    workers().last();
    EXPECT_EQ(workers().current_row(), 2);
    EXPECT_TRUE(workers().eof());
}

TEST_P(table_dataset_test, insert_is_written_only_by_post_and_stays_current) {
    workers().first();
    workers().insert();
    EXPECT_EQ(workers().state(), dataset_state::insert);
    EXPECT_TRUE(workers().value(QStringLiteral("Prijmeni")).isNull());
    workers().set_value(QStringLiteral("ID"), 9);
    workers().set_value(QStringLiteral("Prijmeni"), QStringLiteral("Černá"));
    // The new row has its values but is not posted, so the query still counts the three workers
    // from SetUp.
    EXPECT_EQ(stored_rows(QStringLiteral("osoby")), 3);
    workers().post();
    EXPECT_EQ(workers().state(), dataset_state::browse);
    EXPECT_EQ(stored_rows(QStringLiteral("osoby")), 4);
    EXPECT_EQ(surname(), QStringLiteral("Černá"));
}

TEST_P(table_dataset_test, cancel_drops_a_new_row_and_restores_an_edited_one) {
    workers().first();
    workers().next();
    // The new row is opened while Svoboda is current, so cancel has to bring back that row, not
    // the first one.
    workers().insert();
    workers().set_value(QStringLiteral("Prijmeni"), QStringLiteral("Nový"));
    workers().cancel();
    EXPECT_EQ(workers().state(), dataset_state::browse);
    EXPECT_EQ(workers().record_count(), 3);
    EXPECT_EQ(surname(), QStringLiteral("Svoboda"));

    workers().edit();
    EXPECT_EQ(workers().state(), dataset_state::edit);
    workers().set_value(QStringLiteral("Prijmeni"), QStringLiteral("Změněný"));
    workers().cancel();
    EXPECT_EQ(surname(), QStringLiteral("Svoboda"));
    // The dataset showing the old surname is not enough: the query proves that the dropped one
    // never reached the table.
    query_dataset& q = data->Obecne_dotazy;
    q.set_sql(QStringLiteral("select * from osoby where Prijmeni=:surname"));
    q.bind(QStringLiteral("surname"), QStringLiteral("Změněný"));
    q.open();
    EXPECT_EQ(q.record_count(), 0);
}

TEST_P(table_dataset_test, leaving_an_edited_row_posts_it) {
    workers().first();
    workers().set_value(QStringLiteral("Funkce"), QStringLiteral("Mistr"));
    EXPECT_EQ(workers().state(), dataset_state::edit) << "writing a value starts editing";
    // The move posts the pending edit before it leaves the row; neither post() nor edit() is
    // called in this test.
    workers().next();
    EXPECT_EQ(workers().state(), dataset_state::browse);
    // Only Novák's row was given a Funkce, so finding Mistr also shows that the value was written
    // to the right row.
    ASSERT_TRUE(workers().locate(QStringLiteral("Funkce"), QStringLiteral("Mistr")));
    EXPECT_EQ(surname(), QStringLiteral("Novák"));
}

// Posting a new row reads the table again and the row moves to its stored place; a move or a
// search made while it is pending must still land on the row it asked for (START finds its
// product this way while the products window may be adding one).
TEST_P(table_dataset_test, a_move_from_a_new_row_lands_on_the_row_asked_for) {
    struct move_case {
        const char* name;
        std::function<void(table_dataset&)> move;
        const char* surname; // current row afterwards
    };
    // The target is the row as seen before the post. Row 2 is then Svoboda (Nový 0, Novák 1,
    // Svoboda 2), but once Nový is stored at the end, Svoboda is row 1 and row 2 is Dvořák, so
    // using the number after the post would pick the wrong row. The steps next and prior count
    // from the stored place of Nový instead: nothing follows it, and Dvořák stands before it.
    const move_case cases[] = {
        {"locate the last stored row",
         [](table_dataset& t) { t.locate(QStringLiteral("Prijmeni"), QStringLiteral("Dvořák")); },
         "Dvořák"},
        {"locate the row the new one stood before",
         [](table_dataset& t) { t.locate(QStringLiteral("Prijmeni"), QStringLiteral("Novák")); },
         "Novák"},
        {"choose a row in the grid", [](table_dataset& t) { t.set_current_row(2); }, "Svoboda"},
        {"next from the posted row", [](table_dataset& t) { t.next(); }, "Nový"},
        {"prior from the posted row", [](table_dataset& t) { t.prior(); }, "Dvořák"},
        {"first", [](table_dataset& t) { t.first(); }, "Novák"},
        {"last", [](table_dataset& t) { t.last(); }, "Nový"},
    };
    for (const move_case& c : cases) {
        workers().first();
        workers().insert(); // before Novák: the rows are Nový, Novák, Svoboda, Dvořák
        workers().set_value(QStringLiteral("Prijmeni"), QStringLiteral("Nový"));
        c.move(workers());
        EXPECT_EQ(workers().state(), dataset_state::browse) << c.name;
        EXPECT_EQ(surname(), QString::fromUtf8(c.surname)) << c.name;
        // The row is deleted behind the back of the workers dataset, which has to be closed and
        // opened again to read the table. Each case thus begins with the same three rows.
        data->Obecne_dotazy.open(QStringLiteral("delete from osoby where Prijmeni='Nový'"));
        workers().close();
        workers().open();
    }
}

// "Ulož" on a new row stores it as entered, even with nothing entered; a new row that is merely
// left behind with nothing written into it is dropped.
TEST_P(table_dataset_test, an_empty_new_row_is_stored_by_post_and_dropped_by_a_move) {
    // Workers begin with three rows and products with none, so the counts below are 4 and 1: one
    // more from the post, none from the row left by first().
    for (table_dataset* table : {&workers(), &data->tabulka_vyrobky}) {
        const QString name = table->table();
        const int rows = stored_rows(name);
        table->insert();
        table->post();
        EXPECT_EQ(table->state(), dataset_state::browse) << name.toStdString();
        EXPECT_EQ(stored_rows(name), rows + 1) << name.toStdString();
        table->insert();
        table->first();
        EXPECT_EQ(table->state(), dataset_state::browse) << name.toStdString();
        EXPECT_EQ(stored_rows(name), rows + 1) << name.toStdString();
        EXPECT_EQ(table->record_count(), rows + 1) << name.toStdString();
    }
    // The product row current here is the one posted empty; its number was never set by the test.
    EXPECT_FALSE(data->tabulka_vyrobky.value(QStringLiteral("Cislo_zaznamu")).isNull())
        << "numbered by the database";
}

TEST_P(table_dataset_test, an_edit_made_in_a_bound_grid_starts_editing_that_row) {
    // The spy has to be connected before the edit, as it records only signals sent after that.
    QSignalSpy changed(&workers(), &table_dataset::changed);
    QSqlTableModel* grid = workers().model();
    const int surname_column = workers().column(QStringLiteral("Prijmeni"));
    // Writes straight into the model, as a grid's cell editor does, without going through
    // set_value(); the dataset has to notice the edit by itself.
    ASSERT_TRUE(grid->setData(grid->index(2, surname_column), QStringLiteral("Malá")));
    EXPECT_EQ(workers().state(), dataset_state::edit);
    EXPECT_EQ(workers().current_row(), 2);
    // At least one signal is asked for, not an exact number, so the dataset may announce the
    // change more than once.
    EXPECT_GE(changed.count(), 1);
    workers().post();
    EXPECT_EQ(surname(), QStringLiteral("Malá"));
}

TEST_P(table_dataset_test, locate_finds_exact_values_only) {
    struct locate_case {
        const char* column;
        QVariant value;
        bool found;
        const char* surname; // current row afterwards
    };
    // The cases run in order on one dataset, and a failed search leaves the current row alone:
    // dvořák and Dvo stay on Dvořák. Column names ignore case but values do not. The text 1
    // matches the number 1, while 2.5 is not rounded to a neighbouring ID, so the row stays Novák.
    const locate_case cases[] = {
        {"Prijmeni", QStringLiteral("Dvořák"), true, "Dvořák"},
        {"prijmeni", QStringLiteral("dvořák"), false, "Dvořák"},
        {"Prijmeni", QStringLiteral("Dvo"), false, "Dvořák"},
        {"ID", 2, true, "Svoboda"},
        {"ID", QStringLiteral("1"), true, "Novák"},
        {"ID", 2.5, false, "Novák"},
    };
    for (const locate_case& c : cases) {
        EXPECT_EQ(workers().locate(QString::fromLatin1(c.column), c.value), c.found)
            << c.column << " " << c.value.toString().toStdString();
        EXPECT_EQ(surname(), QString::fromUtf8(c.surname)) << c.value.toString().toStdString();
    }
    // An unknown column throws instead of returning false, which would look like a value that was
    // not found.
    EXPECT_THROW(workers().locate(QStringLiteral("Plat"), 1), database_error);
}

TEST_P(table_dataset_test, delete_removes_the_current_row_from_the_table) {
    workers().locate(QStringLiteral("ID"), 3);
    workers().delete_row();
    EXPECT_EQ(stored_rows(QStringLiteral("osoby")), 2);
    EXPECT_EQ(workers().current_row(), 1) << "the row before the deleted last one";
    EXPECT_EQ(surname(), QStringLiteral("Svoboda"));
    // Two rows are left, Novák and Svoboda. Deleting the first makes the next one current, so a
    // second delete without a move empties the table; after that, deleting or reading a value
    // throws.
    workers().first();
    workers().delete_row();
    workers().delete_row();
    EXPECT_EQ(workers().current_row(), -1);
    EXPECT_THROW(workers().delete_row(), database_error);
    EXPECT_THROW(workers().value(QStringLiteral("ID")), database_error);
}

TEST_P(table_dataset_test, a_new_product_gets_its_record_number_from_the_database) {
    table_dataset& products = data->tabulka_vyrobky;
    for (const char* name : {"Mouka", "Cukr"}) {
        products.insert();
        products.set_value(QStringLiteral("nazev"), QString::fromLatin1(name));
        products.set_value(QStringLiteral("QN"), 500.0);
        products.post();
    }
    EXPECT_EQ(products.value(QStringLiteral("Nazev")).toString(), QStringLiteral("Cukr"));
    // Read before locate() moves away from Cukr. Only the order of the two numbers is compared,
    // not their values, which are up to the database.
    const int second = products.value(QStringLiteral("cislo_zaznamu")).toInt();
    ASSERT_TRUE(products.locate(QStringLiteral("nazev"), QStringLiteral("Mouka")));
    EXPECT_GT(second, products.value(QStringLiteral("Cislo_zaznamu")).toInt());
}

TEST_P(table_dataset_test, closing_drops_an_unposted_change) {
    workers().first();
    workers().set_value(QStringLiteral("Prijmeni"), QStringLiteral("Ztracený"));
    workers().close();
    EXPECT_EQ(workers().state(), dataset_state::inactive);
    EXPECT_EQ(workers().model()->rowCount(), 0);
    EXPECT_THROW(workers().first(), database_error);
    // Opening reads the table anew and starts on the first row, so Novák shows that the change
    // made there was dropped by close().
    workers().open();
    EXPECT_EQ(surname(), QStringLiteral("Novák"));
}

TEST_P(table_dataset_test, settings_dataset_switches_between_its_two_tables_only) {
    table_dataset& settings = data->tabulky_nastaveni;
    EXPECT_FALSE(settings.is_open());
    EXPECT_THROW(settings.open(), database_error) << "nothing chosen yet";
    settings.set_table(QStringLiteral("Program_nastaveni"));
    settings.open();
    EXPECT_EQ(settings.record_count(), 1);
    EXPECT_EQ(settings.model()->columnCount(), 18);
    // Choosing another table closes the dataset, so open() is needed again. The name is accepted
    // in any case, and table() gives it back in its own spelling, Vahy_nastaveni.
    settings.set_table(QStringLiteral("vahy_nastaveni"));
    EXPECT_EQ(settings.table(), QStringLiteral("Vahy_nastaveni"));
    EXPECT_FALSE(settings.is_open());
    settings.open();
    EXPECT_EQ(settings.record_count(), 0);
    EXPECT_EQ(settings.model()->columnCount(), 14);
    // A text that is not one of the known table names is refused by set_table() itself, before any
    // open().
    EXPECT_THROW(settings.set_table(QStringLiteral("osoby; drop table vazeni")), database_error);
}

TEST_P(table_dataset_test, a_rejected_post_keeps_the_row_in_its_state) {
    // A duplicate record number is refused by the table's key.
    table_dataset& products = data->tabulka_vyrobky;
    products.insert();
    products.set_value(QStringLiteral("nazev"), QStringLiteral("Sůl"));
    products.post();
    const QVariant taken = products.value(QStringLiteral("Cislo_zaznamu"));
    products.insert();
    // A number set by hand is sent as it is instead of letting the database assign one, which
    // makes the clash with Sůl certain.
    products.set_value(QStringLiteral("Cislo_zaznamu"), taken);
    products.set_value(QStringLiteral("nazev"), QStringLiteral("Pepř"));
    EXPECT_THROW(products.post(), database_error);
    // After the failed post the row is still pending with its values, so the user can correct it
    // and post again, or cancel, which leaves only Sůl.
    EXPECT_EQ(products.state(), dataset_state::insert);
    EXPECT_EQ(products.value(QStringLiteral("nazev")).toString(), QStringLiteral("Pepř"));
    products.cancel();
    EXPECT_EQ(products.record_count(), 1);
}

QUILM_ON_EVERY_ENGINE(table_dataset_test);

} // namespace
} // namespace quilm::test
