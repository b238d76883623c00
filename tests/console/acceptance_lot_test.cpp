// SPDX-License-Identifier: GPL-3.0-or-later
// The lot size ("Max. hod.produkce") a session weighs its acceptance samples to: the warning
// when it selects no sampling plan, the refused switch to the samples, and the header that the
// protocols window evaluates the samples with.

#include "acceptance_lot_test.h"
#include "console_fixture.h"

#include "protocols/protocol_window.h"
#include "widgets/number_edit.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace quilm::testing {
namespace {

const QString reference = QStringLiteral("2026-DAVKA");

// Scale 7 on terminal 1, configured for 300 packages an hour; product "Mouka", worker "Novák".
void prepare_line(console_fixture& line) {
    line.add_scale(1, 7);
    line.add_product(QStringLiteral("Mouka"));
    line.add_worker(QStringLiteral("Jan"), QStringLiteral("Novák"));
}

// Starts a session on scale 7 with "Max. hod.produkce" edited to `lot_size` before START.
void start_with_lot_size(console_fixture& line, int lot_size) {
    line.start_quietly();
    line.click_scale_button(1);
    line.control<number_edit>("PBNumEdit1")->set_value(lot_size);
    line.start_session(reference);
}

} // namespace

void acceptance_lot_test::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Czech));
}

void acceptance_lot_test::start_warns_when_the_lot_size_selects_no_plan_data() {
    QTest::addColumn<int>("lot_size");
    QTest::addColumn<bool>("warned");
    QTest::newRow("0") << 0 << true;
    QTest::newRow("99") << 99 << true;
    QTest::newRow("100") << 100 << false;
    QTest::newRow("100000") << 100000 << false;
    QTest::newRow("100001") << 100001 << true;
}

void acceptance_lot_test::start_warns_when_the_lot_size_selects_no_plan() {
    QFETCH(int, lot_size);
    QFETCH(bool, warned);
    console_fixture line;
    prepare_line(line);
    start_with_lot_size(line, lot_size);

    // Continuous weighing needs no plan: the session runs either way.
    QVERIFY(line.stations()[0].running);
    QCOMPARE(line.stations()[0].acceptance_lot, lot_size);
    QCOMPARE(line.boxes().boxes().size(), std::size_t(warned ? 1 : 0));
    if (warned) {
        const message_box& box = line.boxes().boxes().front();
        QCOMPARE(box.kind, box_kind::information);
        QCOMPARE(box.caption, QStringLiteral("Statistická přejímka"));
        QVERIFY2(box.text.contains(QString::number(lot_size)), qPrintable(box.text));
        QVERIFY2(box.text.contains(QStringLiteral("nevybírá žádný plán")), qPrintable(box.text));
    }
    // The panel keeps saying so while the session runs.
    QCOMPARE(line.text_of("LabelPlan").isEmpty(), !warned);
    line.boxes().set_answer(box_answer::yes);
    line.press_start_stop();
    QCOMPARE(line.text_of("LabelPlan"), QString());
}

void acceptance_lot_test::acceptance_is_refused_without_a_plan() {
    console_fixture line;
    prepare_line(line);
    start_with_lot_size(line, 50);
    line.boxes().clear();
    line.take_sent_messages();

    auto* acceptance = line.control<QRadioButton>("RadioButton2");
    line.click_weighing_type("RadioButton2");
    QCOMPARE(line.stations()[0].weigh_type, 0);
    QVERIFY(line.control<QRadioButton>("RadioButton1")->isChecked());
    QVERIFY(!acceptance->isChecked());
    // Told on the panel and on the terminal, without a box in the middle of the line's work.
    QVERIFY(line.boxes().boxes().empty());
    QVERIFY2(line.text_of("LabelPlan").contains(QStringLiteral("50")),
             qPrintable(line.text_of("LabelPlan")));
    QCOMPARE(line.stations()[0].line1_text, QStringLiteral("Navazky nelze"));
    QCOMPARE(line.stations()[0].line2_text, QStringLiteral("Davka mimo plan"));
    QVERIFY(!line.take_sent_messages().empty());

    // The packages are weighed as continuous weighings.
    for (double reading : {0.0, 510.0, 0.0})
        line.weigh(reading);
    QCOMPARE(line.stations()[0].statistics.cont_count, 1);
    QCOMPARE(line.stations()[0].samples[0].taken, 0);
}

void acceptance_lot_test::edited_lot_size_is_the_one_the_protocol_evaluates() {
    console_fixture line;
    prepare_line(line);
    // 1000 an hour: a first sample of 50, accepted with at most 2 defects. The configured 300
    // would have asked for 30.
    start_with_lot_size(line, 1000);
    QCOMPARE(line.header_value(reference, QStringLiteral("Max_hod_produkce")).toInt(), 1000);
    line.click_weighing_type("RadioButton2");
    QCOMPARE(line.stations()[0].samples[0].size, 50);
    line.weigh(0);
    for (int k = 0; k < 50; ++k) {
        line.weigh(k % 2 == 0 ? 520 : 522);
        line.weigh(0);
    }
    QCOMPARE(line.stations()[0].samples[0].taken, 50);
    QCOMPARE(line.count_rows(QStringLiteral("vazeni")), 50);

    TProtokol protocols(line.data());
    protocols.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(reference);
    protocols.findChild<QPushButton*>(QStringLiteral("Button4"))->click();
    QTRY_VERIFY(!protocols.reading()); // the weighings are read in a worker
    for (const message_box& box : line.boxes().boxes())
        QFAIL(qPrintable(box.caption + QStringLiteral(": ") + box.text));
    QCOMPARE(protocols.findChild<QLabel*>(QStringLiteral("Label52"))->text(),
             QStringLiteral("1000"));
    QCOMPARE(protocols.findChild<QLabel*>(QStringLiteral("Label60"))->text(), QStringLiteral("OK"));
}

} // namespace quilm::testing
