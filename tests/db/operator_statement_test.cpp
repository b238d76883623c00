// SPDX-License-Identifier: GPL-3.0-or-later
// Statements typed on the free query page, run by each engine on a real database: the engine
// decides what one statement is, the stored records are only read, and a change of the master
// data comes back with its rows before and after.
#include "database_fixture.h"

#include "db/database_error.h"
#include "db/operator_statement.h"

#include <QRegularExpression>
#include <vector>

namespace quilm::test {
namespace {

class operator_statement_test : public database_test {
protected:
    void SetUp() override {
        database_test::SetUp();
        if (IsSkipped()) {
            return;
        }
        store_weighing(QStringLiteral("R1"), 0, 0, 501.25);
        data->Obecne_dotazy.open(
            QStringLiteral("insert into osoby (ID, Prijmeni) values (1, 'Malý')"));
        data->Obecne_dotazy.open(
            QStringLiteral("insert into vazeni_hlavicka (reference, smena) values ('R1', 1)"));
    }

    operator_outcome typed(const char* sql) {
        return data->Obecne_dotazy.run_typed(QString::fromUtf8(sql));
    }

    int count(const QString& table) {
        query_dataset& q = data->Dotazy_vypoctu;
        q.open(QStringLiteral("select count(*) as n from ") + table);
        q.first();
        return q.value(0).toInt();
    }

    // The rows of every record table and of osoby, to show that a statement changed nothing.
    std::vector<int> counts() {
        std::vector<int> all;
        for (const char* table : {"vazeni", "vazeni_hlavicka", "pecete", "udalosti", "osoby"}) {
            all.push_back(count(QString::fromLatin1(table)));
        }
        return all;
    }

    // The statement fails before anything of it took effect; the message the operator gets.
    QString refusal_of(const char* sql) {
        const std::vector<int> before = counts();
        QString message;
        try {
            typed(sql);
            ADD_FAILURE() << "ran: " << sql;
        } catch (const database_error& error) {
            message = error.message();
        }
        EXPECT_FALSE(data->Obecne_dotazy.is_open()) << sql;
        EXPECT_EQ(counts(), before) << sql;
        return message;
    }

    bool on(std::initializer_list<test_engine> engines) const {
        return std::find(engines.begin(), engines.end(), engine()) != engines.end();
    }
};

// A second statement hidden where the engine does not see a quote or a blank: a no-break space
// is part of a name, and SQLite's $a(…) variable swallows a quote.
TEST_P(operator_statement_test, a_text_of_several_statements_is_refused_and_nothing_runs) {
    const char* several[] = {
        "SELECT 1 AS \u00A0$q$;DELETE FROM osoby;SELECT 2 AS x$q$",
        "SELECT 1 AS \u00A0$q$; DELETE FROM osoby; SELECT 2 AS x$q$",
        "select 1; delete from osoby",
        "delete from osoby; select 1",
        "; select 1; delete from osoby",
        "select 1 -- a\n; delete from osoby",
        "select 'a;b'; delete from osoby",
        "select 1 /* ; */; delete from osoby",
    };
    for (const char* sql : several) {
        EXPECT_TRUE(refusal_of(sql).contains(QStringLiteral("více příkazů"))) << sql;
    }
    // SQLite reads $a(') as a variable; PostgreSQL reads no variable there and refuses the text
    // as it stands. Either way nothing runs.
    const char* swallowing[] = {
        "SELECT $a(') ;DELETE FROM osoby;--'",
        "SELECT @a(') ;DELETE FROM osoby;--'",
        "SELECT :a(') ;DELETE FROM osoby;--'",
    };
    for (const char* sql : swallowing) {
        const QString message = refusal_of(sql);
        if (engine() != test_engine::postgres) {
            EXPECT_TRUE(message.contains(QStringLiteral("více příkazů"))) << sql;
        }
    }
}

TEST_P(operator_statement_test, a_text_without_a_statement_is_refused) {
    for (const char* sql : {"-- jen poznámka", "/* nic */", " ; ;", "/* a */ -- b\n"}) {
        EXPECT_TRUE(refusal_of(sql).contains(QStringLiteral("žádný příkaz"))) << sql;
    }
}

// Semicolons inside texts, names, comments and dollar quotes separate nothing.
TEST_P(operator_statement_test, one_statement_with_separators_inside_runs_alone) {
    std::vector<std::pair<const char*, int>> one{
        {"select * from osoby;", 1},
        {"select * from osoby ;; \n\t", 1},
        {"select * from osoby; -- konec", 1},
        {"select * from osoby /* a; */ ;/* b */", 1},
        {"select 'a;b' as x, 'it''s; ok' as y", 1},
        {"select \"x;y\" from (select 1 as \"x;y\") as t", 1},
        {"select * from osoby where Prijmeni <> '--'", 1},
        {"select * from osoby where Prijmeni = 'x;delete from osoby'", 0},
    };
    if (engine() == test_engine::postgres) {
        one.insert(one.end(), {{"select $$;delete from osoby$$", 1},
                               {"select $q$ ' ; $q$ as a", 1},
                               {"select E'\\';delete from osoby' as a", 1},
                               {"select 1 /* /* ; */ delete from osoby; */", 1},
                               {"select 1 AS \u00A0x", 1}});
    } else {
        // The SQLite driver behind a data source refuses a ";" even inside a name, and binds
        // nothing to a variable.
        if (engine() == test_engine::sqlite) {
            one.insert(one.end(), {{"select 1 as [a;b]", 1},
                                   {"select $a(x;y) is null", 1},
                                   {"select :a is null, @b is null", 1}});
        }
        one.push_back({"select 1 AS \u00A0x", 1});
    }
    for (const auto& [sql, rows] : one) {
        SCOPED_TRACE(sql);
        const operator_outcome outcome = typed(sql);
        EXPECT_EQ(outcome.rows_changed, -1);
        EXPECT_EQ(data->Obecne_dotazy.record_count(), rows);
        EXPECT_EQ(count(QStringLiteral("osoby")), 1);
    }
}

TEST_P(operator_statement_test, the_stored_records_are_read_but_never_changed) {
    EXPECT_EQ(typed("select count(*) from vazeni").rows_changed, -1);
    EXPECT_EQ(data->Obecne_dotazy.record_count(), 1);
    std::vector<const char*> changes{
        "delete from vazeni",
        "update vazeni set Netto = 1",
        "insert into vazeni (reference, Typ_vazeni, Cislo_vazeni) values ('X', 0, 9)",
        "drop table vazeni",
        "alter table vazeni rename to stara",
        "alter table vazeni add column navic integer",
        "delete from VAZENI_HLAVICKA",
        "update vazeni_hlavicka set smena = 2",
        "delete from pecete",
        "insert into udalosti (Poradi, Cislo_programu) values (999, 3)",
        "delete from udalosti",
        "drop table udalosti",
        "delete from \"vazeni\"",
        "with x as (select 1) delete from vazeni",
        "create index navic on vazeni (Netto)",
    };
    if (on({test_engine::postgres})) {
        changes.insert(changes.end(),
                       {"truncate vazeni",
                        // The role may switch back only to itself: its session is its own.
                        "DO $$BEGIN RESET ROLE; DELETE FROM vazeni; END$$", "set role quilm",
                        "create table public.vazeni_kopie (a integer)", "delete from vazeni_poradi",
                        "delete from hlavicka_linky"});
    }
    // The schema table defines the record tables; SQLite itself refuses to write it while
    // writable_schema is off, which the page may not set.
    const char* schema_write = "update sqlite_master set sql = sql where name = 'vaz' || 'eni'";
    if (on({test_engine::odbc})) {
        changes.push_back(schema_write);
    }
    if (on({test_engine::sqlite})) {
        refusal_of(schema_write);
    }
    if (on({test_engine::sqlite})) {
        changes.insert(changes.end(),
                       {"delete from main.vazeni",
                        "create trigger potom after update on osoby begin delete from vazeni; end",
                        "create temp table vazeni (a)",
                        "create temp view vazeni_hlavicka as select 1", "begin", "savepoint s",
                        "attach database ':memory:' as druha", "pragma writable_schema = 1",
                        "pragma synchronous = off", "pragma journal_mode = delete"});
    }
    for (const char* sql : changes) {
        EXPECT_TRUE(refusal_of(sql).startsWith(QStringLiteral("Dotaz odmítnut"))) << sql;
    }
    EXPECT_EQ(netto_of(QStringLiteral("R1")), std::vector<double>{501.25});
}

TEST_P(operator_statement_test, a_change_of_the_master_data_comes_with_its_rows_before_and_after) {
    struct change_case {
        const char* sql;
        int rows;
        QStringList before; // Prijmeni of the rows before
        QStringList after;
    };
    const change_case cases[] = {
        {"update osoby set Prijmeni = 'Nová' where ID = 1", 1, {"Malý"}, {"Nová"}},
        {"insert into osoby (ID, Prijmeni) values (2, 'Druhý')", 1, {}, {"Druhý"}},
        {"update osoby set Prijmeni = Prijmeni where ID = 2", 1, {}, {}},
        {"delete from osoby where ID = 2", 1, {"Druhý"}, {}},
        {"delete from osoby where ID = 7", 0, {}, {}},
    };
    for (const change_case& c : cases) {
        SCOPED_TRACE(c.sql);
        const operator_outcome outcome = typed(c.sql);
        EXPECT_EQ(outcome.rows_changed, c.rows);
        if (c.before.isEmpty() && c.after.isEmpty()) {
            EXPECT_TRUE(outcome.changes.empty());
            continue;
        }
        ASSERT_EQ(outcome.changes.size(), 1u);
        const changed_table& change = outcome.changes.front();
        EXPECT_EQ(change.table.toLower(), QStringLiteral("osoby"));
        const auto surnames = [&change](const std::vector<QVariantList>& rows) {
            qsizetype column = -1;
            for (qsizetype i = 0; i < change.columns.size(); ++i) {
                if (change.columns[i].compare(QStringLiteral("prijmeni"), Qt::CaseInsensitive) ==
                    0) {
                    column = i;
                }
            }
            QStringList names;
            for (const QVariantList& row : rows) {
                names << row.value(column).toString();
            }
            return names;
        };
        EXPECT_EQ(surnames(change.before), c.before);
        EXPECT_EQ(surnames(change.after), c.after);
        EXPECT_TRUE(changed_table_text(change).contains(u'„' + (c.before + c.after).front()));
    }
}

// The page's own session waits no longer for the server than the console's connection does.
TEST_F(postgres_test, a_typed_statement_that_holds_the_server_is_cancelled) {
    try {
        data->Obecne_dotazy.run_typed(QStringLiteral("select pg_sleep(60)"));
        FAIL() << "ran";
    } catch (const database_error& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("timeout"))) << error.what();
    }
    EXPECT_EQ(data->Obecne_dotazy.run_typed(QStringLiteral("select 1")).rows_changed, -1);
}

QUILM_ON_EVERY_ENGINE(operator_statement_test);

} // namespace
} // namespace quilm::test
