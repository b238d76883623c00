// SPDX-License-Identifier: GPL-3.0-or-later
// The protocols window's session list on every engine: a part of a text finds its sessions,
// the pattern's own characters stand for themselves, and both days of a range count whole.
#include "database_fixture.h"
#include "db/reader_connection.h"
#include "protocols/session_list.h"

#include <QDateTime>

namespace quilm::test {
namespace {

// Runs the statements that session_list_statement builds from a filter on a real database and
// compares the sessions they return. SetUp writes four headers, one a day from 10 to 13 March,
// with references and products chosen so that each search has a known answer. The tests read
// through a reader_connection of their own, apart from the connection that wrote the rows.
// listed() reduces a result to its sorted references, while the counting test reads the cells
// directly.
class session_search_test : public database_test {
protected:
    void SetUp() override {
        database_test::SetUp();
        if (!data)
            return;
        const QDate day(2024, 3, 10);
        // A valid date with an empty time means midnight, the first moment that a range starting
        // on this day must take in.
        add_header(QStringLiteral("100%"), QStringLiteral("Cukr krupice"), QDateTime(day, {}));
        add_header(QStringLiteral("1_0"), QStringLiteral("Mouka hladká"),
                   QDateTime(day.addDays(1), QTime(12, 0)));
        add_header(QStringLiteral("110"), QStringLiteral("Cukr moučka"),
                   QDateTime(day.addDays(2), QTime(23, 59, 59)));
        // This midnight comes one second after the session before it: a range ending on 12 March
        // must take 23:59:59 and leave this one out.
        add_header(QStringLiteral("O'Neil!"), QStringLiteral("Sůl"),
                   QDateTime(day.addDays(3), QTime(0, 0)));
        store_weighing(QStringLiteral("110"), 1, 0, 250);
        store_weighing(QStringLiteral("110"), 2, 0, 251);
    }

    void add_header(const QString& reference, const QString& product, const QDateTime& started) {
        command_dataset& insert = data->ulozeni_hmotnosti;
        insert.set_sql(QStringLiteral(
            "INSERT INTO vazeni_hlavicka (reference, cislo_produktu, cislo_vahy, vyrobek, Qn, "
            "datum) VALUES (:reference, 1, 2, :product, 250, :started)"));
        insert.bind(QStringLiteral("reference"), reference);
        insert.bind(QStringLiteral("product"), product);
        insert.bind(QStringLiteral("started"), started);
        insert.execute();
    }

    // The references listed, in the order of the reference.
    QStringList listed(const session_filter& filter) {
        reader_connection reader(data->reader_engine());
        const bound_statement statement = session_list_statement(filter);
        const result_rows rows = reader.read_all(statement.sql, statement.values, cancel_flag{});
        EXPECT_EQ(rows.names.size(), std::size(session_list_columns));
        QStringList references;
        // The cells lie in one flat list, row after row, so a step of one row's width lands on the
        // reference, the first column.
        for (std::size_t at = 0; at < rows.cells.size(); at += rows.names.size())
            references << rows.cells[at].toString();
        // The expected lists must be written in this order, by character code: 110 comes before
        // 1_0 because the digit 1 sorts before _.
        references.sort();
        return references;
    }
};

TEST_P(session_search_test, parts_of_texts_and_whole_days) {
    using criterion = session_criterion;
    struct search {
        session_filter filter;
        QStringList expected;
    };
    const QDate day(2024, 3, 10);
    // A case that leaves out the days or the text is not limited by it. The last case combines
    // both: Cukr alone would find 100% and 110, but 100% started on 10 March, before the range, so
    // only 110 is left.
    const search cases[] = {
        {{.criterion = criterion::reference, .text = QStringLiteral("1")}, {"100%", "110", "1_0"}},
        {{.criterion = criterion::reference, .text = QStringLiteral("%")}, {"100%"}},
        {{.criterion = criterion::reference, .text = QStringLiteral("_")}, {"1_0"}},
        {{.criterion = criterion::reference, .text = QStringLiteral("!")}, {"O'Neil!"}},
        {{.criterion = criterion::reference, .text = QStringLiteral("'")}, {"O'Neil!"}},
        {{.criterion = criterion::product, .text = QStringLiteral("cukr")}, {"100%", "110"}},
        {{.criterion = criterion::product, .text = QStringLiteral("moučka")}, {"110"}},
        {{.criterion = criterion::product, .text = QStringLiteral("Sůl")}, {"O'Neil!"}},
        // From the midnight that starts the first day to the one that ends the last.
        {{.days = std::pair{day, day.addDays(2)}}, {"100%", "110", "1_0"}},
        {{.days = std::pair{day.addDays(1), day.addDays(1)}}, {"1_0"}},
        {{.days = std::pair{day.addDays(2), day.addDays(1)}}, {}},
        {{.criterion = criterion::product,
          .text = QStringLiteral("Cukr"),
          .days = std::pair{day.addDays(1), day.addDays(3)}},
         {"110"}},
    };
    for (const search& c : cases) {
        SCOPED_TRACE(c.filter.text.toStdString());
        EXPECT_EQ(listed(c.filter), c.expected);
    }
}

TEST_P(session_search_test, the_list_counts_each_sessions_weighings) {
    reader_connection reader(data->reader_engine());
    const bound_statement statement = session_list_statement({.text = QStringLiteral("110")});
    const result_rows rows = reader.read_all(statement.sql, statement.values, cancel_flag{});
    // Exactly one row's worth of cells: the two weighings of 110 must be counted in its row, not
    // listed as two rows.
    ASSERT_EQ(rows.cells.size(), rows.names.size());
    EXPECT_EQ(rows.cells[2].toInt(), 2); // cislo_vahy
    EXPECT_EQ(rows.cells[4].toInt(), 2); // pocet_vazeni
    EXPECT_EQ(rows.cells[3].toString(), QStringLiteral("Cukr moučka"));
}

QUILM_ON_EVERY_ENGINE(session_search_test);

} // namespace
} // namespace quilm::test
