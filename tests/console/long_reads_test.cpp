// SPDX-License-Identifier: GPL-3.0-or-later
// Long sessions are read in workers: the window's thread goes on handling the terminals'
// messages meanwhile, and nothing is weighed against figures not yet read.

#include "long_reads_test.h"

#include "console_fixture.h"
#include "graphs/trend_chart.h"
#include "protocols/event_window.h"
#include "protocols/protocol_window.h"
#include "stations/receive_dispatch.h"
#include "stations/terminal_commands.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace quilm::testing {
namespace {

constexpr int long_session = 200'000;
const QString stored_reference = QStringLiteral("DLOUHA");

// Two scales: terminal 1 (scale 7) and terminal 2 (scale 8).
void prepare_line(console_fixture& line) {
    line.add_scale(1, 7);
    line.add_scale(2, 8);
    line.add_product(QStringLiteral("Mouka"));
    line.add_worker(QStringLiteral("Jan"), QStringLiteral("Novák"));
}

can_message reading(std::int32_t terminal, const char* text) {
    can_message m;
    m.std_id = terminal_std_id;
    m.ext_id = terminal_ext_id(terminal, code_weight);
    m.dlc = 8;
    m.extended = 1;
    std::memcpy(m.data.data(), text, 8);
    return m;
}

// An empty pan, a package and the empty pan again, from one terminal, into the receive ring.
void put_package(console_fixture& line, std::int32_t terminal, const char* gross) {
    for (const char* text : {"    0.00", gross, "    0.00"})
        QVERIFY(line.rings().rx_queue.push(reading(terminal, text)));
}

// One tick of the receive timer, as the link would run it but without its time budget: on a
// slow machine (a sanitizer build) the budget would leave a package's last reading to the next
// tick.
void tick(console_fixture& line) {
    bool tick_running = false;
    receive_tick(line.data(), line.form(), line.settings(), line.form().line(), line.outbox(),
                 tick_running, std::chrono::hours(1));
}

int beeps_to(const std::vector<can_message>& sent, std::int32_t terminal) {
    return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const can_message& m) {
        return m.std_id == terminal && m.ext_id == command_beep;
    }));
}

// The stored session's header as a protocol needs it, on the scale given.
void add_protocol_header(console_fixture& line, int scale_number) {
    line.add_header(stored_reference, scale_number, 1, 1, QStringLiteral("S-1"), 100);
    // What the protocol's header shows besides what a START stores.
    query_dataset& header = line.data().Obecne_dotazy;
    header.set_sql(QStringLiteral(
        "update vazeni_hlavicka set Popis_vahy = :scale, Kod_EAN = '859', Tara = 20, PZO = 15, "
        "Osoba_jmeno = 'Jan', Osoba_prijmeni = 'Novák' where reference = :reference"));
    header.bind(QStringLiteral("scale"), QStringLiteral("Linka %1").arg(scale_number));
    header.bind(QStringLiteral("reference"), stored_reference);
    header.open();
}

} // namespace

void long_reads_test::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Czech));
}

// START of a long continued session: until its figures arrive the station does not run, START
// cannot be pressed again and the window shows that it reads; the packages weighed meanwhile
// are held, then judged against the session's figures, stored and answered, none lost.
void long_reads_test::continued_session_runs_with_its_figures_and_loses_no_message() {
    console_fixture line;
    prepare_line(line);
    line.add_header(stored_reference, 7, 1, 1, QStringLiteral("S-1"), 100);
    line.add_weighings(stored_reference, long_session, 500);
    line.start_quietly();
    line.click_scale_button(1);
    line.fill_inputs(0, QStringLiteral("Mouka"), QStringLiteral("Novák"), stored_reference,
                     QStringLiteral("S-1"), 100);
    line.control<QPushButton>("BitBtn1")->click();
    QVERIFY(!line.stations()[0].running);
    QVERIFY(line.form().reading());
    QVERIFY(!line.control<QPushButton>("BitBtn1")->isEnabled());
    QVERIFY(line.control<QProgressBar>("ReadProgress")->isVisibleTo(&line.form()));

    for (const char* gross : {"  520.50", "  521.00", "  519.50"})
        put_package(line, 1, gross);
    tick(line);
    line.wait_for_reads();
    tick(line);

    QVERIFY(line.stations()[0].running);
    QVERIFY(line.control<QPushButton>("BitBtn1")->isEnabled());
    QVERIFY(!line.control<QProgressBar>("ReadProgress")->isVisibleTo(&line.form()));
    QCOMPARE(line.stations()[0].statistics.cont_count, long_session + 3);
    QCOMPARE(line.count_rows(QStringLiteral("vazeni")), long_session + 3);
    // Numbered after the stored weighings: counted on the session's figures.
    query_dataset& last = line.data().Obecne_dotazy;
    last.open(QStringLiteral("select max(Cislo_vazeni) from vazeni"));
    last.first();
    QCOMPARE(last.value(0).toInt(), long_session + 2);
    QCOMPARE(beeps_to(line.take_sent_messages(), 1), 3);
    QCOMPARE(line.text_of("Label15"), QString::number(long_session + 3));
}

// A change of the weighing type of a long running session counts the session's figures in a
// worker; the packages weighed meanwhile wait for them and count into the new type, none lost or
// counted over by the figures when they arrive.
void long_reads_test::weighing_type_change_counts_the_packages_weighed_while_it_reads() {
    console_fixture line;
    prepare_line(line);
    line.add_header(stored_reference, 7, 1, 1, QStringLiteral("S-1"), 100);
    line.add_weighings(stored_reference, long_session, 500);
    line.start_quietly();
    line.click_scale_button(1);
    line.start_session(stored_reference);
    QVERIFY(line.stations()[0].running);
    line.take_sent_messages();

    line.control<QRadioButton>("RadioButton2")->click();
    QVERIFY(line.form().reading());
    for (const char* type : {"RadioButton1", "RadioButton2"})
        QVERIFY(!line.control<QRadioButton>(type)->isEnabled());
    QVERIFY(!line.control<QPushButton>("BitBtn1")->isEnabled());
    for (const char* gross : {"  520.50", "  521.00"})
        put_package(line, 1, gross);
    tick(line);
    line.wait_for_reads();
    tick(line);

    QVERIFY(line.control<QRadioButton>("RadioButton2")->isEnabled());
    QVERIFY(line.control<QPushButton>("BitBtn1")->isEnabled());
    QCOMPARE(line.stations()[0].weigh_type, 1);
    QCOMPARE(line.stations()[0].samples[0].taken, 2);
    QCOMPARE(line.stations()[0].statistics.cont_count, long_session);
    QCOMPARE(line.count_rows(QStringLiteral("vazeni")), long_session + 2);
    QCOMPARE(beeps_to(line.take_sent_messages(), 1), 2);
    QCOMPARE(line.text_of("Label33"), QStringLiteral("2"));
}

// A weighing drawn while the stored weighings are still read is not lost when they arrive.
void long_reads_test::graph_read_draws_the_live_weighings_after_the_stored_ones() {
    console_fixture line;
    prepare_line(line);
    line.add_header(stored_reference, 7, 1, 1, QStringLiteral("S-1"), 100);
    line.add_weighings(stored_reference, 3, 500);
    line.start_quietly();
    line.click_scale_button(1);
    line.start_session(stored_reference);
    line.click_scale_button(2);

    line.control<QToolButton>("Vaha1")->click(); // the read starts; it is not waited for
    QVERIFY(line.form().reading());
    line.weigh(0);
    line.weigh(525);
    line.wait_for_reads();

    const auto* chart = line.form().findChild<trend_chart*>(QStringLiteral("Graf_1"));
    QVERIFY(chart);
    QCOMPARE(chart->points(0), (std::vector<QPointF>{{0, 500}, {1, 500}, {2, 500}, {4, 505}}));
    QCOMPARE(line.text_of("PBNumEdit3"), QStringLiteral("4"));
}

// "Výpočet" of a long session in the protocols window while a station weighs: the packages are
// taken, stored and answered while the evaluation reads, not after it.
void long_reads_test::long_protocols_evaluation_during_weighing_loses_nothing() {
    console_fixture line;
    prepare_line(line);
    add_protocol_header(line, 8);
    line.add_weighings(stored_reference, long_session, 500);
    line.start_quietly();
    line.click_scale_button(1);
    line.start_session(QStringLiteral("ZIVA"));
    line.take_sent_messages();

    TProtokol protocols(line.data());
    protocols.show();
    protocols.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(stored_reference);
    protocols.findChild<QPushButton*>(QStringLiteral("Button4"))->click();
    QVERIFY(protocols.reading());
    int packages = 0;
    int answered_while_reading = 0;
    while (protocols.reading()) {
        put_package(line, 1, "  520.00");
        ++packages;
        tick(line);
        answered_while_reading += beeps_to(line.take_sent_messages(), 1);
        QTest::qWait(1);
    }
    QVERIFY(packages > 0);
    // Every package put while the evaluation read was answered within its own tick.
    QCOMPARE(answered_while_reading, packages);
    QCOMPARE(line.stations()[0].statistics.cont_count, packages);
    QCOMPARE(line.count_rows(QStringLiteral("vazeni")), long_session + packages);
    QCOMPARE(line.rings().rx_queue.count(), 0);
    QCOMPARE(protocols.findChild<QLabel*>(QStringLiteral("Label15"))->text(),
             QString::number(long_session));
}

void long_reads_test::a_window_destroyed_while_it_reads_stops_its_reader_first_data() {
    QTest::addColumn<QString>("read");
    for (const char* read : {"continued session's figures", "main graph", "protocols' session",
                             "protocols' list", "events"})
        QTest::newRow(read) << QString::fromLatin1(read);
}

// The program ends, or a window is closed for good, while its reader still works (its value is
// not delivered yet: no event loop runs here). The reader stops first: it tells nothing to a window
// whose parts are gone already, and a window with two readers asks neither of them when one of
// them is gone.
void long_reads_test::a_window_destroyed_while_it_reads_stops_its_reader_first() {
    QFETCH(QString, read);
    console_fixture line;
    prepare_line(line);
    add_protocol_header(line, 7);
    line.add_weighings(stored_reference, 3, 500);
    line.start_quietly();
    if (read == u"continued session's figures") {
        line.click_scale_button(1);
        line.fill_inputs(0, QStringLiteral("Mouka"), QStringLiteral("Novák"), stored_reference,
                         QStringLiteral("S-1"), 100);
        line.control<QPushButton>("BitBtn1")->click();
        QVERIFY(line.form().reading());
        return; // the fixture destroys the window
    }
    if (read == u"main graph") {
        line.click_scale_button(1);
        line.start_session(stored_reference);
        line.click_scale_button(2);
        line.control<QToolButton>("Vaha1")->click();
        QVERIFY(line.form().reading());
        return;
    }
    if (read == u"events") {
        auto events = std::make_unique<TUdalosti>(line.data());
        events->show(); // reads at once
        QVERIFY(events->reading());
        events.reset();
        return;
    }
    auto protocols = std::make_unique<TProtokol>(line.data());
    protocols->show();
    protocols->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(stored_reference);
    const QString button =
        read == u"protocols' list" ? QStringLiteral("ButtonHledat") : QStringLiteral("Button4");
    protocols->findChild<QPushButton*>(button)->click();
    QVERIFY(protocols->reading());
    protocols.reset();
}

} // namespace quilm::testing
