// SPDX-License-Identifier: GPL-3.0-or-later
// The link to the adapter, the terminals' presence and the signal output, with the link opened
// on a pseudo-terminal whose other side answers like the adapter.

#include "communication_test.h"
#include "console_fixture.h"
#include "fake_adapter.h"

#include "stations/receive_dispatch.h"
#include "stations/terminal_commands.h"
#include "stations/terminal_refresh.h"

#include <QLocale>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace quilm::testing {
namespace {

const QString port_connected = QStringLiteral("Komunikační port připojen");
const QString port_missing = QStringLiteral("CHYBA!! Komunikační port není připojen!!!!");

// A line with one scale (terminal 4, scale number 7) whose port is the fake adapter.
void prepare_line(console_fixture& line, const fake_adapter& adapter) {
    line.add_scale(4, 7);
    line.add_product(QStringLiteral("Mouka"));
    line.add_worker(QStringLiteral("Jan"), QStringLiteral("Novák"));
    line.set_program_setting(QStringLiteral("COM_Port"), QString::fromStdString(adapter.device()));
}

can_message reading_from_terminal(std::int32_t terminal, const char* text) {
    can_message m;
    m.std_id = terminal_std_id;
    m.ext_id = terminal_ext_id(terminal, code_weight);
    m.dlc = 8;
    m.extended = 1;
    std::memcpy(m.data.data(), text, 8);
    return m;
}

// Sends the readings from terminal 4 and runs receive ticks until the station has handled all
// of them: a confirmation behind them marks the end.
void handle_readings(fake_adapter& adapter, TForm1& form,
                     std::initializer_list<const char*> readings) {
    for (const char* reading : readings)
        adapter.send(encode_can_frame(reading_from_terminal(4, reading)));
    can_message confirmation = reading_from_terminal(4, "        ");
    confirmation.ext_id = terminal_ext_id(4, code_confirmation);
    form.line().stations[0].confirmed = false;
    adapter.send(encode_can_frame(confirmation));
    QTRY_VERIFY((form.supervisor().Timer1Timer(), form.line().stations[0].confirmed));
    form.line().stations[0].confirmed = false;
}

// The signal commands the adapter was given, in order: true for on.
std::vector<bool> signal_commands(const fake_adapter& adapter) {
    std::vector<bool> commands;
    for (const auto& frame : adapter.frames()) {
        if (frame.ext_id == command_signal && !frame.remote)
            commands.push_back(frame.data[0] == 1);
    }
    return commands;
}

// Runs receive ticks until the receive ring is empty and the link has sent everything queued.
void run_receive_ticks(console_fixture& line) {
    const message_rings& rings = line.rings();
    QTRY_VERIFY_WITH_TIMEOUT((line.supervisor().Timer1Timer(),
                              rings.rx_queue.count() == 0 && rings.transmit_backlog() == 0),
                             5000);
}

} // namespace

void communication_test::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Czech));
}

void communication_test::missing_port_is_reported() {
    console_fixture line;
    line.add_scale(4, 7);
    TForm1& form = line.start_window();
    QCOMPARE(line.boxes().boxes().size(), std::size_t(1));
    const QString text = line.boxes().boxes().front().text;
    QVERIFY2(text.startsWith(QStringLiteral("Nelze připojit komunikační port\n\n")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("No such file or directory")), qPrintable(text));
    QCOMPARE(line.boxes().boxes().front().caption, QStringLiteral("Chyba přípojení adaptéru"));
    QCOMPARE(form.status_text(0), port_missing);
    link_supervisor& supervisor = line.supervisor();
    QVERIFY(!supervisor.link_running());

    // Neither tick sends anything while the link is closed, and nothing received is handled.
    line.take_sent_messages();
    line.rings().rx_queue.push(reading_from_terminal(4, "    0.00"));
    supervisor.Timer2Timer();
    supervisor.Timer1Timer();
    QVERIFY(line.take_sent_messages().empty());
    QCOMPARE(line.rings().rx_queue.count(), 1);
    QCOMPARE(form.status_text(status_panel_rx), QString());
    QCOMPARE(form.status_text(status_panel_tx), QString());

    fake_adapter adapter;
    line.set_program_setting(QStringLiteral("COM_Port"), QString::fromStdString(adapter.device()));
    line.settings().com_port_name = QString::fromStdString(adapter.device());
    supervisor.Restart1Click();
    QVERIFY(supervisor.link_running());
    QCOMPARE(form.status_text(0), port_connected);
}

void communication_test::silent_terminal_after_six_refreshes() {
    fake_adapter adapter;
    console_fixture line;
    prepare_line(line, adapter);
    TForm1& form = line.start_window();
    QCOMPARE(form.status_text(0), port_connected);
    line.click_scale_button(1);
    link_supervisor& supervisor = line.supervisor();
    // Each period of the refresh polls the terminal once; the panel shows the count at the 2 s
    // tick.
    const auto next_refresh = [&] {
        line.advance_clock(refresh_period);
        supervisor.Timer1Timer();
        supervisor.Timer2Timer();
    };

    for (int refresh = 1; refresh <= 5; ++refresh) {
        next_refresh();
        QCOMPARE(line.text_of("Label37"), QStringLiteral("Terminal komunikuje."));
    }
    next_refresh();
    QCOMPARE(line.text_of("Label37"), QStringLiteral("Terminal nekomunikuje!!!"));

    // One message from the terminal, and the next refresh counts it as answering again.
    adapter.send(encode_can_frame(reading_from_terminal(4, "    0.00")));
    QTRY_VERIFY((supervisor.Timer1Timer(), line.stations()[0].missed_polls == 0));
    next_refresh();
    QCOMPARE(line.text_of("Label37"), QStringLiteral("Terminal komunikuje."));
}

// The display halves the adapter would not take are sent again at the terminal's next turn,
// and after a restart of the link every half is; the halves it took are not sent again within
// the resend interval.
void communication_test::halves_the_adapter_refused_are_sent_again() {
    fake_adapter adapter;
    console_fixture line;
    prepare_line(line, adapter);
    line.start_window();
    link_supervisor& supervisor = line.supervisor();
    const message_rings& rings = line.rings();
    const auto halves_written = [&adapter] {
        std::vector<std::uint32_t> halves;
        for (const can_message& m : adapter.frames())
            if (!m.remote)
                halves.push_back(m.ext_id);
        return halves;
    };
    const auto turn_written = [&](std::size_t frames) {
        supervisor.Timer1Timer();
        QTRY_VERIFY(adapter.frame_count() >= frames && rings.tx_queue.count() == 0);
        line.advance_clock(refresh_period);
    };

    adapter.answer_with(2);
    turn_written(15); // four halves and the poll, each written three times
    QTRY_COMPARE(rings.tx_given_up.count(), 5);
    adapter.answer_with(status_accepted);
    turn_written(15 + 5);
    turn_written(15 + 5 + 1);
    std::vector<std::uint32_t> expected;
    for (std::uint32_t half : {3u, 4u, 5u, 6u})
        expected.insert(expected.end(), 3, half);
    expected.insert(expected.end(), {3, 4, 5, 6});
    QCOMPARE(halves_written(), expected);

    supervisor.Restart1Click();
    turn_written(15 + 5 + 1 + 5);
    expected.insert(expected.end(), {3, 4, 5, 6});
    QCOMPARE(halves_written(), expected);
}

void communication_test::weighing_from_the_terminal_reaches_the_panel() {
    fake_adapter adapter;
    console_fixture line;
    prepare_line(line, adapter);
    line.start_window();
    line.click_scale_button(1);
    line.start_session(QStringLiteral("L-1"));
    QVERIFY(line.stations()[0].running);

    for (const char* reading : {"    0.00", "  520.00", "  519.00", "    0.00"})
        adapter.send(encode_can_frame(reading_from_terminal(4, reading)));
    QTRY_VERIFY((line.supervisor().Timer1Timer(), line.text_of("Label15") == QStringLiteral("1")));
    run_receive_ticks(line);
    QCOMPARE(line.text_of("Label16"), QStringLiteral("500,00g"));
    QCOMPARE(line.count_rows(QStringLiteral("vazeni")), 1);
    const auto beeped = [&adapter] {
        const auto frames = adapter.frames();
        return std::any_of(frames.begin(), frames.end(),
                           [](const can_message& m) { return m.ext_id == command_beep; });
    };
    QTRY_VERIFY(beeped());
}

void communication_test::package_left_on_the_pan_is_not_weighed_again_after_a_restart() {
    fake_adapter adapter;
    console_fixture line;
    prepare_line(line, adapter);
    // What the program left when it was killed: the session's header and the weighing of the
    // package that still lies on the pan.
    const QString reference = QStringLiteral("L-1");
    line.add_header(reference, 7, 1, 1, QStringLiteral("S-1"), 100);
    line.add_weighing(reference, 0, 0, 500, 500);
    TForm1& form = line.start_window();
    line.click_scale_button(1);
    line.start_session(reference);
    QVERIFY(line.stations()[0].running);

    // The terminal goes on reporting the package, in range and, once nudged, out of it.
    handle_readings(adapter, form, {"  520.00", "  520.00", "  700.00"});
    QCOMPARE(line.count_rows(QStringLiteral("vazeni")), 1);
    QCOMPARE(line.stations()[0].statistics.cont_count, 1);
    QVERIFY(!line.stations()[0].signal_on);

    // Once the pan was seen empty, the next package is weighed.
    handle_readings(adapter, form, {"    0.00", "  519.00", "  519.00", "    0.00"});
    QCOMPARE(line.count_rows(QStringLiteral("vazeni")), 2);
    QCOMPARE(line.stations()[0].statistics.cont_count, 2);
    QCOMPARE(line.stations()[0].net, 499.0);
}

void communication_test::signal_goes_off_after_an_out_of_range_reading() {
    fake_adapter adapter;
    console_fixture line;
    prepare_line(line, adapter);
    line.start_window();
    line.click_scale_button(1);
    line.start_session(QStringLiteral("L-1"));

    for (const char* reading : {"    0.00", "  700.00"})
        adapter.send(encode_can_frame(reading_from_terminal(4, reading)));
    QTRY_VERIFY((line.supervisor().Timer1Timer(), line.stations()[0].signal_on));
    QTRY_COMPARE(signal_commands(adapter), std::vector<bool>{true});

    // The tick returns at once; the signal goes off a moment later, not inside the tick.
    line.supervisor().Timer2Timer();
    QVERIFY(line.stations()[0].signal_on);
    QTRY_VERIFY(!line.stations()[0].signal_on);
    QTRY_COMPARE(signal_commands(adapter), (std::vector<bool>{true, false}));

    // Nothing is left to switch off at the next tick: no switch-off came by the time one it set
    // would have been queued and a command queued after that has reached the adapter.
    line.supervisor().Timer2Timer();
    bool delay_over = false;
    QTimer::singleShot(link_supervisor::signal_off_delay, [&] { delay_over = true; });
    QTRY_VERIFY(delay_over);
    can_message marker = empty_message;
    marker.ext_id = 0x1FFFF;
    marker.extended = 1;
    QVERIFY(line.outbox().queue(marker, priority::routine));
    QTRY_VERIFY(!adapter.frames().empty() && adapter.frames().back().ext_id == marker.ext_id);
    QCOMPARE(signal_commands(adapter), (std::vector<bool>{true, false}));
}

void communication_test::vanished_adapter_stops_the_ticks() {
    auto adapter = std::make_unique<fake_adapter>();
    console_fixture line;
    prepare_line(line, *adapter);
    TForm1& form = line.start_window();
    link_supervisor& supervisor = line.supervisor();
    const message_ring& received = line.rings().rx_queue;
    QVERIFY(supervisor.link_running());
    line.click_scale_button(1);
    line.start_session(QStringLiteral("L-1"));

    // A package weighed just before the adapter went away is still stored.
    const std::vector<const char*> readings{"    0.00", "  520.00", "  519.00", "    0.00"};
    for (const char* reading : readings)
        adapter->send(encode_can_frame(reading_from_terminal(4, reading)));
    QTRY_COMPARE(received.count(), static_cast<int>(readings.size()));
    adapter->hang_up();
    // A tick works within its time budget; on a loaded machine the four readings may take more
    // than one tick.
    QTRY_VERIFY((supervisor.Timer1Timer(), received.count() == 0));
    QCOMPARE(line.count_rows(QStringLiteral("vazeni")), 1);
    // The link threads see the hang-up within a few milliseconds; the next tick then finds the
    // link lost.
    QTRY_VERIFY((supervisor.Timer1Timer(), !supervisor.link_running()));
    QCOMPARE(form.status_text(0), port_missing);
    line.take_sent_messages();
    supervisor.Timer2Timer();
    QVERIFY(line.take_sent_messages().empty());
}

void communication_test::weight_error_text_is_emptied_by_every_tick() {
    console_fixture line;
    line.add_scale(4, 7);
    TForm1& form = line.start_window();
    form.set_status_text(status_panel_weight_error, QStringLiteral("Veight ERR 7"));
    line.supervisor().Timer2Timer();
    QCOMPARE(form.status_text(status_panel_weight_error), QString());
    QCOMPARE(form.status_text(4), QString()); // nothing lost
}

void communication_test::lost_messages_stand_in_panel_4() {
    console_fixture line;
    line.add_scale(4, 7);
    TForm1& form = line.start_window();
    const can_message reading = reading_from_terminal(4, "    0.00");
    for (int i = 0; i < message_ring::queue_capacity + 3; ++i)
        line.rings().rx_queue.push(reading);
    for (int i = 0; i < message_ring::queue_capacity + 2; ++i)
        line.rings().tx_urgent_queue.push(reading);
    line.supervisor().Timer2Timer();
    QCOMPARE(form.status_text(4),
             QStringLiteral("Ztraceno RX: 3  TX: 0  TX odpovědi: 2  Neodesláno: 0"));
}

} // namespace quilm::testing
