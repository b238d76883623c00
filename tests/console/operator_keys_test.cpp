// SPDX-License-Identifier: GPL-3.0-or-later
// What the operator does with the window itself: closing it while the line weighs, the keys
// that stand for the mouse, the order Tab takes, and the hint of a line without scales.

#include "operator_keys_test.h"

#include "console_fixture.h"
#include "fake_adapter.h"

#include "console/drop_down_combo.h"
#include "stations/terminal_commands.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstring>

namespace quilm::testing {
namespace {

const QString reference = QStringLiteral("R-1");
const QString quit_caption = QStringLiteral("Ukončení programu");

void prepare_line(console_fixture& line) {
    line.add_scale(4, 1);
    line.add_scale(5, 2);
    line.add_product(QStringLiteral("Mouka"));
    line.add_worker(QStringLiteral("Jan"), QStringLiteral("Novák"));
}

// Whether the adapter was given line 2 "vypnuto" for the terminal.
bool told_stopped(const fake_adapter& adapter, std::int32_t terminal) {
    const auto frames = adapter.frames();
    return std::any_of(frames.begin(), frames.end(), [&](const can_message& frame) {
        return frame.std_id == terminal && frame.ext_id == command_line2_left &&
               std::memcmp(frame.data.data(), "vypnuto ", 8) == 0;
    });
}

void activate(QWidget& window) {
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

} // namespace

void operator_keys_test::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
}

void operator_keys_test::closing_while_sessions_run_data() {
    QTest::addColumn<bool>("weighing"); // a session runs on scale 2
    QTest::addColumn<bool>("confirm");  // the answer to the question
    QTest::addColumn<bool>("asked");    // the question was put
    QTest::addColumn<bool>("closed");   // the window went
    QTest::newRow("nothing weighs") << false << false << false << true;
    QTest::newRow("weighing, kept") << true << false << true << false;
    QTest::newRow("weighing, ended") << true << true << true << true;
}

void operator_keys_test::closing_while_sessions_run() {
    QFETCH(bool, weighing);
    QFETCH(bool, confirm);
    QFETCH(bool, asked);
    QFETCH(bool, closed);

    console_fixture line;
    prepare_line(line);
    fake_adapter adapter;
    line.set_program_setting(QStringLiteral("COM_Port"), QString::fromStdString(adapter.device()));
    line.start_quietly();
    QVERIFY(line.supervisor().link_running());
    if (weighing) {
        line.click_scale_button(2);
        line.start_session(reference);
        QVERIFY(line.stations()[1].running);
    }
    line.boxes().clear();
    line.boxes().set_answer(confirm ? box_answer::yes : box_answer::no);

    QCOMPARE(line.form().close(), closed);

    QCOMPARE(line.boxes().boxes().size(), std::size_t(asked ? 1 : 0));
    if (asked) {
        QCOMPARE(line.boxes().boxes().front().caption, quit_caption);
        QVERIFY(line.boxes().boxes().front().text.contains(QStringLiteral("váhy č. 2")));
    }
    QCOMPARE(line.form().isVisible(), !closed);
    QCOMPARE(line.stations()[1].running, weighing && !closed);
    if (weighing && closed) {
        // Stopped as STOP stops: the session's data gone, and the terminal told before the
        // window and its link go.
        QCOMPARE(line.stations()[1].reference, QString());
        QVERIFY(told_stopped(adapter, 5));
        QCOMPARE(line.rings().tx_urgent_queue.count(), 0);
        QCOMPARE(line.rings().tx_queue.count(), 0);
    }
}

// Every session the closing stops is logged as STOP logs it; one stopped before is logged once.
void operator_keys_test::closing_logs_every_session_it_stops() {
    console_fixture line;
    line.add_scale(4, 1);
    line.add_scale(5, 2);
    line.add_scale(6, 3);
    line.add_product(QStringLiteral("Mouka"));
    line.add_worker(QStringLiteral("Jan"), QStringLiteral("Novák"));
    line.start_quietly();
    for (int scale : {1, 2, 3}) {
        line.click_scale_button(scale);
        line.start_session(QStringLiteral("R-%1").arg(scale));
    }
    line.boxes().set_answer(box_answer::yes);
    line.click_scale_button(3);
    line.press_start_stop();
    const auto stops = [&line] {
        query_dataset& q = line.data().Obecne_dotazy;
        q.open(QStringLiteral(
            "SELECT Text FROM udalosti WHERE Druh = 'session_stop' ORDER BY Poradi"));
        QStringList texts;
        for (q.first(); !q.eof(); q.next())
            texts << q.value(0).toString();
        return texts;
    };
    QCOMPARE(stops(), QStringList{QStringLiteral("Váha 3, reference „R-3“")});

    QVERIFY(line.form().close());
    QCOMPARE(stops(), (QStringList{QStringLiteral("Váha 3, reference „R-3“"),
                                   QStringLiteral("Váha 1, reference „R-1“"),
                                   QStringLiteral("Váha 2, reference „R-2“")}));
}

void operator_keys_test::konec_closes_the_window() {
    console_fixture line;
    prepare_line(line);
    line.start_quietly();
    auto* konec = line.control<QAction>("Konec1");
    QVERIFY(konec);
    QCOMPARE(konec->text(), QStringLiteral("&Konec"));
    QVERIFY(line.form().isVisible());
    konec->trigger();
    QVERIFY(!line.form().isVisible());
}

void operator_keys_test::keys_select_scales_start_and_open_protocols() {
    console_fixture line;
    prepare_line(line);
    auto& form = line.start_quietly();
    QWidget protocols;
    form.set_other_windows({.Protokol = &protocols});
    activate(form);

    QTest::keyClick(&form, Qt::Key_2, Qt::AltModifier);
    QCOMPARE(line.selected_station(), 1);
    QCOMPARE(line.control<QGroupBox>("GroupBox1")->title(), QStringLiteral("Váha číslo: 2"));
    // No third scale: its key does nothing.
    QTest::keyClick(&form, Qt::Key_3, Qt::AltModifier);
    QCOMPARE(line.selected_station(), 1);
    QTest::keyClick(&form, Qt::Key_1, Qt::AltModifier);
    QCOMPARE(line.selected_station(), 0);

    line.fill_inputs(0, QStringLiteral("Mouka"), QStringLiteral("Novák"), reference,
                     QStringLiteral("S-1"), 100);
    QTest::keyClick(&form, Qt::Key_F5);
    line.wait_for_reads();
    QVERIFY(line.stations()[0].running);
    line.boxes().set_answer(box_answer::yes);
    QTest::keyClick(&form, Qt::Key_F5);
    QVERIFY(!line.stations()[0].running);
    QCOMPARE(line.boxes().boxes().back().caption, QStringLiteral("Zastavení měření."));

    QVERIFY(!protocols.isVisible());
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(protocols.isVisible());
    form.set_other_windows({});
}

void operator_keys_test::tab_follows_the_panel() {
    console_fixture line;
    prepare_line(line);
    auto& form = line.start_quietly();
    line.click_scale_button(1);
    activate(form);
    line.control<drop_down_combo>("ComboBox2")->setFocus();

    QStringList visited;
    for (int i = 0; i < 10; ++i) {
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        // An editable picker's text field has the focus for its picker.
        if (auto* picker = qobject_cast<QComboBox*>(focused->parentWidget()))
            focused = picker;
        visited << focused->objectName();
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    // A stopped station's weighing type cannot be changed, so Tab passes it by.
    QCOMPARE(visited,
             (QStringList{"ComboBox2", "ComboBox3", "Edit1", "Button1", "Edit2", "PBNumEdit6",
                          "ComboBox1", "PBNumEdit1", "BitBtn1", "PBNumEdit4"}));
}

void operator_keys_test::hint_only_without_scales_data() {
    QTest::addColumn<bool>("scales");
    QTest::newRow("no scale") << false;
    QTest::newRow("a scale") << true;
}

void operator_keys_test::hint_only_without_scales() {
    QFETCH(bool, scales);
    console_fixture line;
    if (scales)
        line.add_scale(4, 1);
    // Start-up shows its boxes from the event loop, which the window's start runs once.
    line.start_window();
    const auto& boxes = line.boxes().boxes();
    const bool hinted = std::any_of(boxes.begin(), boxes.end(), [](const message_box& box) {
        return box.caption == QStringLiteral("Nastavení linky") &&
               box.text.contains(QStringLiteral("„Databáze“ → „Nastavení váh“"));
    });
    QCOMPARE(hinted, !scales);
    // The hint stays in the window, in place of the tiles.
    auto* hint = line.form().findChild<QLabel*>(QStringLiteral("line_overview_hint"));
    QVERIFY(hint);
    QCOMPARE(hint->isVisible(), !scales);
    if (!scales)
        QVERIFY(hint->text().contains(QStringLiteral("„Databáze“ → „Nastavení váh“")));
}

} // namespace quilm::testing
