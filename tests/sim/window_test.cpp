// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's window on a running simulation: what the PC sends shows on the terminal's
// panel, and the panel's buttons reach the PC as the terminal's messages.
#include "link/frame_parser.h"
#include "link/serial_port.h"
#include "model/headless.h"
#include "model/terminal_protocol.h"
#include "window/sim_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace quilm::sim {

// Tests the window against a live simulation, with the test playing the PC on the simulator's
// serial device. For each test, init() builds the simulation, the window on it and the port, and
// cleanup() takes them down. One direction goes through send() and is checked on the widgets of
// terminal 2's panel; the other clicks a button and picks the resulting message out of the byte
// stream with next_message(). Widgets are found by object name, so renaming one in the window
// breaks these tests at run time, not at compile time.
class window_test : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void panel_shows_what_the_pc_sent();
    void buttons_send_the_terminals_messages_data();
    void buttons_send_the_terminals_messages();
    void scale_buttons_put_and_take_packages();

private:
    void send(std::uint32_t code, std::string_view data);
    // The code and first data byte of the next message from terminal 2 other than a reading.
    std::optional<std::pair<std::uint32_t, int>> next_message();
    QWidget* panel() { return window_->findChild<QWidget*>(QStringLiteral("terminal2")); }
    template <class W>
    W* control(const char* name) {
        return panel()->findChild<W*>(QString::fromLatin1(name));
    }

    // The window refers to *sim_, so the simulation is declared first and would be destroyed last
    // even without cleanup().
    std::unique_ptr<simulation> sim_;
    std::unique_ptr<sim_window> window_;
    std::unique_ptr<serial_port> pc_;
    frame_parser parser_;
};

void window_test::init() {
    // The three keys 4/5/6 are the values the button table below expects for samples, add and
    // remove.
    sim_ = std::make_unique<simulation>(parse_options({"--terminal", "2,keys=4/5/6,rate=20"}));
    window_ = std::make_unique<sim_window>(*sim_);
    window_->show();
    pc_ = std::make_unique<serial_port>(sim_->runner().device());
    // A frame left half parsed by the previous test must not swallow the start of this one's
    // stream.
    parser_ = {};
}

void window_test::cleanup() {
    pc_.reset();
    window_.reset();
    sim_.reset();
}

void window_test::send(std::uint32_t code, std::string_view data) {
    can_message m = empty_message;
    m.std_id = 2;
    m.ext_id = code;
    m.dlc = 8;
    m.extended = 1;
    std::copy(data.begin(), data.end(), m.data.begin());
    const auto frame = encode_can_frame(m);
    QCOMPARE(pc_->write_all(frame.view(), std::chrono::milliseconds(100)),
             serial_port::write_result::written);
}

std::optional<std::pair<std::uint32_t, int>> window_test::next_message() {
    std::array<std::uint8_t, 256> buffer;
    // Readings keep coming, so the bound is on time, not on reads; it only ends a broken run.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < give_up) {
        const auto n = pc_->read_waiting(buffer, std::chrono::milliseconds(10));
        for (std::size_t i = 0; n && i < *n; ++i) {
            // One read may end in the middle of a frame. The parser is a member, so it carries the
            // unfinished frame over to the next read.
            if (!parser_.receive_step(buffer[i]) || parser_.type() != frame_type_can)
                continue;
            const can_message m = decode_can_payload(parser_.payload());
            // The low 11 bits are the code and the bits above them the node: a key press from
            // terminal 2 has (2 << 11) | code_key.
            const std::uint32_t code = m.ext_id & 0x7FF;
            if (m.std_id == terminal_std_id && (m.ext_id >> 11) == 2 && code != code_weight)
                return std::pair{code, int{m.data[0]}};
        }
    }
    return std::nullopt;
}

void window_test::panel_shows_what_the_pc_sent() {
    send(command_line1_left, "Poc. vaz");
    send(command_line1_right, "eni:3   ");
    send(command_line2_left, "Odchylka");
    // Byte 0xE8 has to appear as č, so the panel cannot treat the text as Latin-1, where the same
    // byte is è.
    send(command_line2_right, ":1,00g \xE8");
    // Low byte first, C8 00 is 200 for both pause and pulse, and the last byte is the count 3, as
    // the tooltip shows.
    send(command_beep, std::string("\xC8\x00\xC8\x00\x03", 5));
    send(command_signal, "\x01");
    auto* display = control<QLabel>("display");
    // The bytes have to cross the line and the window has to refresh before the label changes, so
    // the comparison is retried while events are processed.
    QTRY_COMPARE(display->text(), QStringLiteral("Poc. vazeni:3   \nOdchylka:1,00g č"));
    QTRY_COMPARE(control<QLabel>("beeper")->text(), QStringLiteral("Pípák 3×"));
    QCOMPARE(control<QLabel>("beeper")->toolTip(),
             QStringLiteral("pauza 200, impulz 200, počet 3"));
    QTRY_COMPARE(control<QLabel>("signal")->text(), QStringLiteral("Signál zap."));
    send(command_signal, std::string(1, '\0'));
    QTRY_COMPARE(control<QLabel>("signal")->text(), QStringLiteral("Signál vyp."));
}

void window_test::buttons_send_the_terminals_messages_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<uint>("code");
    QTest::addColumn<int>("byte0");
    // The column types must match the streamed values exactly, hence the uint{} around the codes.
    // Qt runs init() and cleanup() around each row, so every button starts with a fresh
    // simulation.
    QTest::newRow("acceptance key") << "samples" << uint{code_key} << 4;
    QTest::newRow("add key") << "add" << uint{code_key} << 5;
    QTest::newRow("remove key") << "remove" << uint{code_key} << 6;
    QTest::newRow("confirmation") << "confirm" << uint{code_confirmation} << 0;
}

void window_test::buttons_send_the_terminals_messages() {
    QFETCH(QString, button);
    QFETCH(uint, code);
    QFETCH(int, byte0);
    control<QPushButton>(button.toLatin1().constData())->click();
    const auto message = next_message();
    QVERIFY(message);
    QCOMPARE(message->first, code);
    QCOMPARE(message->second, byte0);
}

void window_test::scale_buttons_put_and_take_packages() {
    const auto loaded = [this] {
        return sim_->runner().with_line(
            [](sim_line& line, auto) { return line.terminal(2)->state().loaded; });
    };
    control<QPushButton>("put")->click();
    // Checked without a retry: the click must have changed the model by the time it returns. The
    // label follows on a later refresh and gets the retrying form.
    QVERIFY(loaded());
    QTRY_VERIFY(control<QLabel>("scale")->text().endsWith(QStringLiteral(" g")));
    control<QPushButton>("take")->click();
    QVERIFY(!loaded());
    QTRY_COMPARE(control<QLabel>("scale")->text(), QStringLiteral("prázdná"));

    control<QCheckBox>("automatic")->click();
    QVERIFY(sim_->runner().with_line(
        [](sim_line& line, auto) { return line.terminal(2)->state().automatic; }));
}

} // namespace quilm::sim

// Supplies main() with the application object that widgets need. The moc output is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(quilm::sim::window_test)
#include "window_test.moc"
