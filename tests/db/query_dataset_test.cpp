// SPDX-License-Identifier: GPL-3.0-or-later
#include "database_fixture.h"

#include "db/database_error.h"

#include <vector>

namespace quilm::test {
namespace {

using query_dataset_test = database_test;

// Stores one row and reads its Netto under three spellings. The first two columns asked for differ
// from the table's own spelling in case alone, so a lookup that compared names exactly would fail
// here.
TEST_P(query_dataset_test, columns_are_found_whatever_the_case_of_their_name) {
    store_weighing(QStringLiteral("R1"), 0, 0, 501.25);
    query_dataset& q = data->Dotazy_vypoctu;
    q.open(QStringLiteral("select * from vazeni"));
    // An ASSERT, because the reads below need a row to stand on.
    ASSERT_EQ(q.record_count(), 1);
    q.first();
    for (const char* name : {"Netto", "netto", "NETTO"}) {
        EXPECT_DOUBLE_EQ(q.value(QString::fromLatin1(name)).toDouble(), 501.25) << name;
    }
    EXPECT_EQ(q.value(QStringLiteral("REFERENCE")).toString(), QStringLiteral("R1"));
    // One t too many: the lookup ignores case but not spelling, and an unknown name throws instead
    // of giving an empty value that would pass for a weight of 0.
    EXPECT_THROW(q.value(QStringLiteral("Nettto")), database_error);
}

TEST_P(query_dataset_test, rows_of_one_reference_come_back_in_the_order_they_were_stored) {
    // Equal minutes and interleaved references must not disturb the order of storing.
    const QDateTime minute = QDateTime(QDate(2026, 12, 22), QTime(9, 5));
    // Neither rising nor falling (503, then 498.5, then 510), so a result sorted by Netto cannot
    // match by chance.
    const std::vector<double> stored{503.0, 498.5, 510.0, 499.0, 497.25};
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // A and B take turns with the same minute, so sorting by time alone leaves the order
        // undecided.
        store_weighing(QStringLiteral("A"), int(i), 0, stored[i], minute);
        store_weighing(QStringLiteral("B"), int(i), 0, 400.0 + double(i), minute);
    }
    // Exact comparison of doubles is fine here: the values are halves and quarters, which binary
    // floating point holds without rounding.
    EXPECT_EQ(netto_of(QStringLiteral("A")), stored);
    EXPECT_EQ(netto_of(QStringLiteral("B")), (std::vector<double>{400, 401, 402, 403, 404}));
}

TEST_P(query_dataset_test, a_reference_with_an_apostrophe_is_stored_and_found) {
    // Holds what could end or split a literal pasted into SQL: an apostrophe, a semicolon, double
    // quotes and a comment start. The accented letters also test the text encoding.
    const QString reference = QStringLiteral("O'Brien; \"šarže\" -- 7");
    store_weighing(reference, 0, 0, 500.0);
    // "O" is what would be left of the reference if it were cut at its apostrophe. A search cut
    // that way would return 1.0 instead of 500.0.
    store_weighing(QStringLiteral("O"), 0, 0, 1.0);
    EXPECT_EQ(netto_of(reference), std::vector<double>{500.0});
}

TEST_P(query_dataset_test, an_unknown_reference_gives_an_empty_result) {
    store_weighing(QStringLiteral("A"), 0, 0, 500.0);
    // The row stored under "A" shows that the search filters by reference; on an empty table this
    // would prove nothing.
    EXPECT_TRUE(netto_of(QStringLiteral("none")).empty());
    // netto_of reads through Dotazy_vypoctu_vazeni, so that dataset still holds the empty result.
    // With no current row, even column 0 must throw.
    EXPECT_TRUE(data->Dotazy_vypoctu_vazeni.eof());
    EXPECT_THROW(data->Dotazy_vypoctu_vazeni.value(0), database_error);
}

TEST_P(query_dataset_test, a_failing_statement_throws_the_drivers_text) {
    query_dataset& q = data->Obecne_dotazy;
    // A good statement comes first so that the dataset holds a row that the failing one has to
    // clear.
    q.open(QStringLiteral("select * from Program_nastaveni"));
    ASSERT_EQ(q.record_count(), 1);
    try {
        q.open(QStringLiteral("select * from tabulka_ktera_neni"));
        FAIL() << "no exception";
    } catch (const database_error& e) {
        // The missing table's name has to reach the message, since it tells the user which part of
        // the statement was wrong.
        EXPECT_TRUE(e.message().contains(QStringLiteral("tabulka_ktera_neni"))) << e.what();
    }
    // After a failure the dataset is closed and both its count and its grid are empty. A caller
    // that caught the exception would otherwise go on showing the old row.
    EXPECT_FALSE(q.is_open());
    EXPECT_EQ(q.record_count(), 0) << "no rows of the statement before";
    EXPECT_EQ(q.model()->rowCount(), 0);
}

// A session's first weighing is the first one stored, even when the clock was set back after it.
TEST_P(query_dataset_test, the_first_stored_time_is_that_of_the_first_row_stored) {
    const QDateTime first(QDate(2026, 10, 25), QTime(2, 50));
    // B's row is stored before all of A's and has the earliest time, so leaving out the filter by
    // reference would return it.
    store_weighing(QStringLiteral("B"), 0, 0, 400.0, first.addSecs(-7200));
    store_weighing(QStringLiteral("A"), 0, 1, 501.0, first);
    // A's later rows are stamped 60 and 59 minutes before its first. The smallest time would pick
    // this row, and so would an order by type, because the first row has type 1 and this one type
    // 0.
    store_weighing(QStringLiteral("A"), 0, 0, 502.0, first.addSecs(-3600));
    store_weighing(QStringLiteral("A"), 1, 0, 503.0, first.addSecs(-3540));
    const auto first_time_of = [this](const QString& reference) -> std::optional<QDateTime> {
        query_dataset& q = data->Dotazy_vypoctu_vazeni;
        // The statement is set before its parameter is bound, and open() without a text then runs
        // what was prepared.
        q.set_sql(data->first_stored_time());
        q.bind(QStringLiteral("reference"), reference);
        q.open();
        q.first();
        // An unknown reference leaves no current row, and value() would throw there. The lambda
        // turns that into nullopt so that both cases can be compared with EXPECT_EQ.
        if (q.eof()) {
            return std::nullopt;
        }
        return q.value(QStringLiteral("Datum_cas")).toDateTime();
    };
    EXPECT_EQ(first_time_of(QStringLiteral("A")), first);
    EXPECT_EQ(first_time_of(QStringLiteral("nic")), std::nullopt);
}

TEST_P(query_dataset_test, a_failing_insert_throws_the_drivers_text) {
    // Refused when it is prepared, or through a data source when it runs.
    command_dataset& c = data->ulozeni_hmotnosti;
    // All three calls stand inside the expectation because either the first or the last may be the
    // one that throws. The table exists but has no column sloupec, so the statement is well formed
    // and still has to fail.
    EXPECT_THROW(
        {
            c.set_sql(QStringLiteral("insert into vazeni (sloupec) values (:x)"));
            c.bind(QStringLiteral("x"), 1);
            c.execute();
        },
        database_error);
}

TEST_P(query_dataset_test, dates_come_back_as_they_were_bound) {
    const QDateTime when(QDate(2026, 3, 7), QTime(9, 5));
    store_weighing(QStringLiteral("D"), 0, 0, 500.0, when);
    // Two days later, outside the one-day range asked for below; if the bounds were ignored, the
    // count would be 2.
    store_weighing(QStringLiteral("D"), 1, 0, 500.0, when.addDays(2));
    query_dataset& q = data->Dotazy_vypoctu;
    // The range includes its start and excludes its end. The first row lies exactly on :from, so a
    // bound time that shifted on its way to the database, even slightly forward, would lose it.
    q.set_sql(QStringLiteral("select * from vazeni where Datum_cas >= :from and Datum_cas < :to"));
    q.bind(QStringLiteral("from"), when);
    q.bind(QStringLiteral("to"), when.addDays(1));
    q.open();
    ASSERT_EQ(q.record_count(), 1);
    q.first();
    // Compares the value as a QDateTime, so a change of date, hour or time zone on the way there
    // and back shows up.
    EXPECT_EQ(q.value(QStringLiteral("datum_cas")).toDateTime(), when);
}

TEST_P(query_dataset_test, a_new_statement_replaces_the_result_and_its_grid) {
    store_weighing(QStringLiteral("A"), 0, 0, 500.0);
    query_dataset& q = data->Obecne_dotazy;
    // Two named columns first, then a table with four, so a grid kept from the earlier statement
    // would show the wrong width.
    q.open(QStringLiteral("select reference, Netto from vazeni"));
    EXPECT_EQ(q.model()->columnCount(), 2);
    // PostgreSQL names unquoted columns in lower case.
    EXPECT_EQ(q.model()->headerData(1, Qt::Horizontal).toString().toLower(),
              QStringLiteral("netto"));
    q.open(QStringLiteral("select * from osoby"));
    // No one is stored in osoby, yet the grid still has its four columns: the column headings come
    // from the statement and not from the rows.
    EXPECT_EQ(q.record_count(), 0);
    EXPECT_EQ(q.model()->columnCount(), 4);
    EXPECT_EQ(q.model()->rowCount(), 0);
}

TEST_P(query_dataset_test, a_changing_statement_tells_how_many_rows_it_touched) {
    for (int i = 0; i < 3; ++i) {
        // Types 0, 0 and 1: the update on Typ_vazeni=0 therefore touches two of the three rows,
        // and the later delete without a condition touches all three.
        store_weighing(QStringLiteral("A"), i, i == 2 ? 1 : 0, 500.0);
    }
    // The expected result of one statement. A touched value of -1 means that the statement tells
    // no count, which differs from 0, a change that matched no row.
    struct statement_case {
        const char* sql;
        int touched;
        int rows; // in the result
    };
    // The order matters, as each statement works on what the ones before it left. For example,
    // pokus gets 1 and 2, the "with" insert adds 3, the delete after it removes that one row, and
    // the last update finds a = 1 once. Leading comments and a "with" clause must not hide the
    // kind of statement.
    const std::vector<statement_case> on_every_engine{
        {"select * from vazeni", -1, 3},
        {"update vazeni set Regulacni_zaznam=1 where Typ_vazeni=0", 2, 0},
        {"delete from vazeni where reference='nic'", 0, 0},
        {"insert into osoby (ID, Prijmeni) values (5, 'Malý')", 1, 0},
        {"delete from vazeni", 3, 0},
        // Statements that change no rows tell no count, whatever the statement before did.
        {"create table pokus (a integer)", -1, 0},
        {"insert into pokus select 1 union select 2", 2, 0},
        {"create index pokus_a on pokus (a)", -1, 0},
        {"alter table pokus add column b integer", -1, 0},
        {"create table kopie as select * from pokus", -1, 0},
        {"update pokus set b = 1", 2, 0},
        {"vacuum", -1, 0},
        {"drop table kopie", -1, 0},
        {"with nove (a) as (select 3) insert into pokus (a) select a from nove", 1, 0},
        {"/* údržba */ delete from pokus where a = 3;", 1, 0},
        {"-- po směně\nupdate pokus set b = 2 where a = 1", 1, 0},
        {"analyze", -1, 0},
    };
    // SQLite, also behind the data source.
    const std::vector<statement_case> in_sqlite{
        {"pragma user_version = 3", -1, 0},
        {"replace into pokus (a, b) values (7, 7)", 1, 0},
    };
    // "returning" makes an insert give rows as well, so both numbers are 2. The merge matches the
    // row with a = 4 inserted just before and changes that one.
    const std::vector<statement_case> in_postgres{
        {"insert into pokus (a) values (4), (5) returning a", 2, 2},
        {"merge into pokus using (select 4 as a) as s on pokus.a = s.a "
         "when matched then update set b = 4",
         1, 0},
        {"truncate pokus", -1, 0},
    };
    query_dataset& q = data->Obecne_dotazy;
    // The common list runs first because it creates pokus, which the engine's own list goes on
    // using.
    for (const auto* cases :
         {&on_every_engine, engine() == test_engine::postgres ? &in_postgres : &in_sqlite}) {
        for (const auto& [sql, touched, rows] : *cases) {
            q.open(QString::fromUtf8(sql));
            EXPECT_EQ(q.rows_affected(), touched) << sql;
            EXPECT_EQ(q.record_count(), rows) << sql;
        }
    }
    // pokus is still there for every engine at this point. In SQLite the statement before replaced
    // one row, so a count carried over would show 1 here instead of -1.
    q.open(QStringLiteral("drop table pokus"));
    EXPECT_EQ(q.rows_affected(), -1);
}

// Qt's PostgreSQL driver runs every statement of a text; SQLite would run the first one only.
TEST_P(query_dataset_test, a_text_of_several_statements_is_refused_before_any_of_it_runs) {
    query_dataset& q = data->Obecne_dotazy;
    // This one person is the witness: if a "delete from osoby" in one of the texts below ran,
    // workers() would give 0.
    q.open(QStringLiteral("insert into osoby (ID, Prijmeni) values (1, 'Malý')"));
    // Counts through a second dataset, so that looking does not disturb the state of q.
    const auto workers = [this] {
        data->Dotazy_vypoctu.open(QStringLiteral("select * from osoby"));
        return data->Dotazy_vypoctu.record_count();
    };
    // The second statement is refused wherever it hides: after a comment, after an empty
    // statement, or when it is not valid SQL. For "nesmysl" the same message is expected as for
    // the others, not a syntax error from the driver.
    std::vector<const char*> several{
        "select 1; delete from osoby", "delete from osoby; select 1",
        "select 1;delete from osoby;", "select 1; -- x\n delete from osoby",
        "select 1; nesmysl",           "; select 1; delete from osoby"};
    // One statement and its tail, each alone.
    std::vector<const char*> one{
        "select * from osoby;",          "select * from osoby ;; \n\t",
        "select * from osoby; -- konec", "select * from osoby /* a */ ;/* b */",
        "; select * from osoby",         "select 'a;b', \"x;y\" from (select 1 as \"x;y\") as t"};
    if (engine() == test_engine::postgres) {
        // A backslash escapes in E'…'; comments nest; $…$ quotes.
        several.insert(several.end(), {"select E'\\''; delete from osoby; --'",
                                       "select 1 /* /* */ ' */; delete from osoby; -- '",
                                       "select $a$x$a$; delete from osoby"});
        // The reverse: here the semicolon or the delete lies inside a dollar-quoted literal or a
        // nested comment, so refusing these texts would be wrong.
        one.insert(one.end(), {"select $$; delete from osoby$$", "select $q$ ' $q$; -- '",
                               "select 1 /* /* ; */ delete from osoby; */"});
    } else {
        // SQLite accepts names in square brackets. The apostrophe in [it's] opens no literal; a
        // scan that thought so would swallow the delete up to the last quote.
        several.push_back("select 1 as [it's]; delete from osoby; -- '");
        one.push_back("select 1 /* /* */ ; -- */");
        // The SQLite driver behind a data source refuses a ";" even inside a name.
        if (engine() == test_engine::sqlite) {
            one.push_back("select 1 as [a;b]");
        }
    }
    for (const char* sql : several) {
        SCOPED_TRACE(sql);
        try {
            q.open(QString::fromUtf8(sql));
            // ADD_FAILURE lets the loop go on to the other texts, where FAIL would leave the test.
            ADD_FAILURE() << "ran";
        } catch (const database_error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("více příkazů"))) << e.what();
        }
        // Checked before workers() runs: the refused text must not leave the earlier result open.
        EXPECT_FALSE(q.is_open());
        EXPECT_EQ(workers(), 1);
    }
    for (const char* sql : one) {
        SCOPED_TRACE(sql);
        q.open(QString::fromUtf8(sql));
        // Each accepted text yields exactly one row, either the person or a single selected value,
        // so one count serves them all.
        EXPECT_EQ(q.record_count(), 1);
        EXPECT_EQ(workers(), 1);
    }
}

TEST_P(query_dataset_test, a_typed_statement_with_a_colon_in_a_literal_runs_as_written) {
    store_weighing(QStringLiteral("10:30"), 0, 0, 500.0);
    query_dataset& q = data->Obecne_dotazy;
    // The ":30" looks like a named parameter. Nothing is bound to it, so treating it as one would
    // fail or miss the row.
    q.open(QStringLiteral("select * from vazeni where reference = '10:30'"));
    EXPECT_EQ(q.record_count(), 1);
}

// A TEST_P suite runs nothing until it is instantiated with parameters; this does it for the whole
// suite.
QUILM_ON_EVERY_ENGINE(query_dataset_test);

} // namespace
} // namespace quilm::test
