// SPDX-License-Identifier: GPL-3.0-or-later
// A box the operator leaves open must not stop the line. The box is a real one, opened while the
// receive tick handles a message (a STOP click, or a timer's box, waiting to be handled then) and
// held open for some seconds of traffic at 70 messages a second, with the link on a
// pseudo-terminal whose other side answers like the adapter.

#include "held_box_test.h"
#include "console_fixture.h"
#include "fake_adapter.h"

#include "stations/receive_dispatch.h"
#include "stations/terminal_commands.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>

namespace quilm::testing {
namespace {

using namespace std::chrono_literals;

enum class opener { stop_click, timer_box };

constexpr std::int32_t terminal = 4;
constexpr auto held_for = 3s;
// About 70 messages a second; four readings a package: empty, twice loaded, empty.
constexpr auto message_interval = 14ms;
constexpr std::array<const char*, 4> readings{"    0.00", "  520.00", "  520.00", "    0.00"};

can_message reading(const char* text) {
    can_message m;
    m.std_id = terminal_std_id;
    m.ext_id = terminal_ext_id(terminal, code_weight);
    m.dlc = 8;
    m.extended = 1;
    std::memcpy(m.data.data(), text, 8);
    return m;
}

// Packages among the first `fed` readings: each is taken at its first loaded reading.
int packages_in(int fed) {
    return (fed + 2) / 4;
}

int beeps_heard(const fake_adapter& adapter) {
    const auto frames = adapter.frames();
    return static_cast<int>(std::count_if(frames.begin(), frames.end(), [](const can_message& m) {
        return m.ext_id == command_beep && m.std_id == terminal;
    }));
}

// A STOP click waiting in the event queue: the real press and release of the mouse on BitBtn1.
void post_stop_click(QPushButton* button) {
    const QPointF at = QRectF(button->rect()).center();
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QCoreApplication::postEvent(button, new QMouseEvent(type, at, button->mapToGlobal(at),
                                                            Qt::LeftButton, Qt::LeftButton,
                                                            Qt::NoModifier));
    }
}

// Answers the open box as the operator finally does: No to STOP, OK to anything else.
bool close_open_box() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr)
        return false;
    QAbstractButton* no = box->button(QMessageBox::No);
    (no ? no : box->button(QMessageBox::Ok))->click();
    return true;
}

} // namespace

void held_box_test::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Czech));
}

void held_box_test::weighing_goes_on_while_a_box_is_open_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("STOP question") << int(opener::stop_click);
    QTest::newRow("box of a timer") << int(opener::timer_box);
}

void held_box_test::weighing_goes_on_while_a_box_is_open() {
    QFETCH(int, kind);
    fake_adapter adapter;
    console_fixture line;
    line.add_scale(terminal, 7);
    line.add_product(QStringLiteral("Mouka"));
    line.add_worker(QStringLiteral("Jan"), QStringLiteral("Novák"));
    line.set_program_setting(QStringLiteral("COM_Port"), QString::fromStdString(adapter.device()));
    line.start_quietly();
    line.click_scale_button(7);
    line.start_session(QStringLiteral("B-1"));
    QVERIFY(line.supervisor().link_running());
    message_rings& rings = line.rings();

    int fed = 0;
    QTimer feeder;
    QObject::connect(&feeder, &QTimer::timeout, [&] {
        rings.rx_queue.push(reading(readings[fed % readings.size()]));
        ++fed;
    });
    bool box_was_open = false;
    int packages_while_open = 0;
    int stored_while_open = 0;
    QTimer::singleShot(held_for, [&] {
        packages_while_open = packages_in(fed);
        stored_while_open = line.count_rows(QStringLiteral("vazeni"));
        box_was_open = close_open_box();
    });

    // Real boxes from here on; the recorder answers again when the case ends.
    struct real_boxes {
        box_answerer recorder = set_box_answerer({});
        ~real_boxes() { set_box_answerer(std::move(recorder)); }
    } boxes;
    rings.rx_queue.push(reading(readings[0]));
    if (static_cast<opener>(kind) == opener::stop_click) {
        post_stop_click(line.control<QPushButton>("BitBtn1"));
    } else {
        QTimer::singleShot(0, [] {
            QMessageBox::information(nullptr, QStringLiteral("Zpráva"), QStringLiteral("Čeká"));
        });
    }
    // The program's own ticks, the first one now, with the box's event waiting.
    line.control<QTimer>("Timer1")->start();
    line.control<QTimer>("Timer2")->start();
    feeder.start(message_interval);
    line.supervisor().Timer1Timer();
    QTRY_VERIFY_WITH_TIMEOUT(box_was_open, 20000);
    feeder.stop();

    // While the box stood open the packages were stored and answered as they came.
    QVERIFY2(
        stored_while_open >= packages_while_open - 1,
        qPrintable(QStringLiteral("%1 of %2").arg(stored_while_open).arg(packages_while_open)));
    const int packages = packages_in(fed);
    QTRY_COMPARE_WITH_TIMEOUT(beeps_heard(adapter), packages, 10000);
    QCOMPARE(line.count_rows(QStringLiteral("vazeni")), packages);
    QCOMPARE(rings.rx_queue.refused(), 0ull);
    QCOMPARE(rings.tx_queue.refused(), 0ull);
    QCOMPARE(rings.tx_urgent_queue.refused(), 0ull);
}

} // namespace quilm::testing
