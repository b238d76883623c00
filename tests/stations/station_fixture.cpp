// SPDX-License-Identifier: GPL-3.0-or-later
#include "station_fixture.h"

#include "db/database_location.h"
#include "link/frame_parser.h"
#include "stations/receive_dispatch.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

// Stands in for the screen and the terminals: the view records what station code shows, and
// station_test queues incoming messages, runs ticks and collects what was sent. Sent messages are
// popped from the transmit rings, passed through the adapter's framing and back, then grouped into
// commands that tests compare with those built by line_command, beep_command and the like. Popping
// also updates displays_, so display_of knows only texts already taken. PrintTo sits in QString's
// own namespace, where GoogleTest looks it up to print readable text.
QT_BEGIN_NAMESPACE
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace quilm {

void recording_view::show_scale_button(int button_index, const QString& caption) {
    buttons[button_index] = caption;
}

// status holds the latest text of a panel, status_history each text in order, so tests can check
// the steps in between.
void recording_view::set_status_text(int panel, const QString& text) {
    status[panel] = text;
    status_history[panel].append(text);
}

void recording_view::process_pending_events() {
    calls.append(QStringLiteral("events"));
    // The hook lets a test act at the moment a real window would handle its events.
    if (on_process_events) {
        on_process_events();
    }
}

// Records the box instead of opening it, so a test never waits for someone to close it.
void recording_view::show_message(const QString& text, const QString& caption) {
    messages.append({text, caption});
}

std::ostream& operator<<(std::ostream& out, const recorded_message& m) {
    return out << '"' << m.text.toStdString() << "\" (" << m.caption.toStdString() << ')';
}

std::ostream& operator<<(std::ostream& out, const sent_command& c) {
    // Indexed by kind, so the order must stay that of the enumerators in sent_command.
    static const char* const names[] = {"beep", "line", "half", "signal", "poll", "other"};
    out << names[c.kind] << " to " << c.terminal;
    switch (c.kind) {
    case sent_command::line:
        return out << " line " << c.line_number << " \"" << c.text.toStdString() << '"';
    case sent_command::half:
        return out << " half " << c.message.ext_id << " \"" << c.text.toStdString() << '"';
    case sent_command::beep:
        return out << ' ' << c.pattern;
    case sent_command::signal:
        return out << (c.on ? " on" : " off");
    default:
        return out << ' ' << c.message;
    }
}

namespace {

// Towards a terminal, std_id holds its number and ext_id the bare code; incoming messages pack
// both into ext_id instead.
can_message command_message(std::int32_t terminal, std::uint32_t code, bool remote,
                            const std::array<std::uint8_t, 8>& data) {
    can_message m;
    m.std_id = static_cast<std::uint16_t>(terminal);
    m.ext_id = code;
    m.dlc = 8;
    m.extended = 0x40;
    m.remote = remote ? 0x80 : 0;
    m.data = data;
    return m;
}

// Needs eight bytes from offset on; shorter text must be padded by the caller.
std::array<std::uint8_t, 8> text_bytes(const QByteArray& bytes, int offset) {
    std::array<std::uint8_t, 8> half{};
    for (int i = 0; i < 8; ++i) {
        half[i] = static_cast<std::uint8_t>(bytes[offset + i]);
    }
    return half;
}

// The message as the link would put it on the wire and the adapter's parser would read it back.
can_message through_adapter_frame(const can_message& m) {
    const adapter_frame frame = encode_can_frame(m);
    frame_parser parser;
    // The parser takes one byte at a time and returns true once a frame is complete.
    for (std::uint8_t b : frame.view()) {
        if (parser.receive_step(b)) {
            EXPECT_EQ(parser.type(), frame_type_can);
            return decode_can_payload(parser.payload());
        }
    }
    // Fails the test but hands the message back, so the caller can go on and report the rest.
    ADD_FAILURE() << "no frame for " << m;
    return m;
}

} // namespace

sent_command line_command(std::int32_t terminal, int line, const QString& sixteen) {
    const QByteArray bytes = sixteen.toLatin1();
    sent_command c;
    c.kind = sent_command::line;
    c.terminal = terminal;
    c.line_number = line;
    c.text = sixteen;
    c.message = command_message(terminal, line == 1 ? 3 : 5, false, text_bytes(bytes, 0));
    return c;
}

sent_command beep_command(std::int32_t terminal, const beep_pattern& p) {
    sent_command c;
    c.kind = sent_command::beep;
    c.terminal = terminal;
    c.pattern = p;
    // Pause and pulse go low byte first: a pause of 400, 0x0190, becomes 0x90, 0x01. The count has
    // a single byte.
    c.message = command_message(
        terminal, 2, false,
        {static_cast<std::uint8_t>(p.pause & 0xFF), static_cast<std::uint8_t>(p.pause >> 8),
         static_cast<std::uint8_t>(p.pulse & 0xFF), static_cast<std::uint8_t>(p.pulse >> 8),
         static_cast<std::uint8_t>(p.count), 0, 0, 0});
    return c;
}

sent_command signal_command(std::int32_t terminal, bool on) {
    sent_command c;
    c.kind = sent_command::signal;
    c.terminal = terminal;
    c.on = on;
    c.message = command_message(terminal, 9, false, {static_cast<std::uint8_t>(on ? 1 : 0)});
    return c;
}

sent_command half_command(std::int32_t terminal, std::uint32_t code, const QString& eight) {
    sent_command c;
    c.kind = sent_command::half;
    c.terminal = terminal;
    c.line_number = code <= 4 ? 1 : 2;
    c.text = eight;
    c.message = command_message(terminal, code, false, text_bytes(eight.toLatin1(), 0));
    return c;
}

// Empties the ring, so a second call returns only what was sent since.
std::vector<can_message> station_test::take_sent_messages(message_ring& ring) {
    std::vector<can_message> sent;
    can_message m;
    while (ring.pop(m)) {
        sent.push_back(through_adapter_frame(m));
        if (!m.remote && m.ext_id >= 3 && m.ext_id <= 6) {
            // A terminal starts with two blank lines at its first text. Later halves overwrite
            // their own eight characters and leave the others, as on a real display.
            auto& lines = displays_
                              .try_emplace(m.std_id, std::array<QByteArray, 2>{QByteArray(16, ' '),
                                                                               QByteArray(16, ' ')})
                              .first->second;
            // Code 6 gives half 3: line index 3 / 2 = 1, offset 3 % 2 * 8 = 8, the right half of
            // the second line.
            const std::uint32_t half = m.ext_id - 3;
            lines[half / 2].replace(static_cast<qsizetype>(half % 2) * 8, 8,
                                    QByteArray(reinterpret_cast<const char*>(m.data.data()), 8));
        }
    }
    return sent;
}

std::array<QString, 2> station_test::display_of(std::int32_t terminal) const {
    const auto found = displays_.find(terminal);
    if (found == displays_.end()) {
        // A terminal that was sent no text reads as blank, the same start that take_sent_messages
        // gives it.
        return {QString(16, u' '), QString(16, u' ')};
    }
    return {QString::fromLatin1(found->second[0]), QString::fromLatin1(found->second[1])};
}

// The result is grouped by ring in the given order, which need not be the order of sending across
// rings.
std::vector<can_message>
station_test::take_sent_messages(std::initializer_list<message_ring*> rings_in_order) {
    std::vector<can_message> sent;
    for (message_ring* ring : rings_in_order) {
        const std::vector<can_message> taken = take_sent_messages(*ring);
        sent.insert(sent.end(), taken.begin(), taken.end());
    }
    return sent;
}

std::vector<can_message> station_test::take_sent_messages() {
    return take_sent_messages({&rings.tx_beep_queue, &rings.tx_urgent_queue, &rings.tx_queue});
}

// Leaves tx_queue untouched, so its messages can still be taken afterwards.
std::vector<sent_command> station_test::take_answers() {
    return commands_of(take_sent_messages({&rings.tx_beep_queue, &rings.tx_urgent_queue}));
}

std::vector<sent_command> station_test::take_sent_commands() {
    return commands_of(take_sent_messages());
}

std::vector<sent_command> station_test::take_sent_commands(message_ring& ring) {
    return commands_of(take_sent_messages(ring));
}

std::vector<sent_command> commands_of(const std::vector<can_message>& sent) {
    std::vector<sent_command> commands;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const can_message& m = sent[i];
        sent_command c;
        c.terminal = m.std_id;
        c.message = m;
        // Two neighbouring halves, 3 then 4 or 5 then 6, become one line command. The bound check
        // comes first because a first half may be the last message; it then counts as a single
        // half.
        if ((m.ext_id == 3 || m.ext_id == 5) && i + 1 < sent.size() &&
            sent[i + 1].ext_id == m.ext_id + 1) {
            c.kind = sent_command::line;
            c.line_number = m.ext_id == 3 ? 1 : 2;
            QByteArray bytes(reinterpret_cast<const char*>(m.data.data()), 8);
            bytes.append(reinterpret_cast<const char*>(sent[i + 1].data.data()), 8);
            c.text = QString::fromLatin1(bytes);
            // Skips the second half, which would otherwise appear again as a command of its own.
            ++i;
        } else if (m.ext_id >= 3 && m.ext_id <= 6 && !m.remote) {
            c.kind = sent_command::half;
            c.line_number = m.ext_id <= 4 ? 1 : 2;
            c.text = QString::fromLatin1(reinterpret_cast<const char*>(m.data.data()), 8);
        } else if (m.ext_id == 2) {
            c.kind = sent_command::beep;
            // Puts the low and high bytes together again, the reverse of beep_command: 0x90 | 0x01
            // << 8 is 400.
            c.pattern = {m.data[0] | (m.data[1] << 8), m.data[2] | (m.data[3] << 8), m.data[4]};
        } else if (m.ext_id == 9) {
            c.kind = sent_command::signal;
            c.on = m.data[0] == 1;
        } else if (m.ext_id == 0x3F808 && m.remote) {
            c.kind = sent_command::poll;
        }
        commands.push_back(c);
    }
    return commands;
}

void station_test::receive_from_terminal(std::int32_t terminal, std::uint32_t code,
                                         const QByteArray& payload) {
    can_message m;
    m.std_id = terminal_std_id;
    m.ext_id = terminal_ext_id(terminal, code);
    m.dlc = 8;
    m.extended = 0x40;
    // Copies at most eight bytes. A shorter payload leaves the remaining bytes as can_message sets
    // them, while dlc stays 8.
    std::copy_n(payload.constData(), std::min<qsizetype>(payload.size(), 8), m.data.begin());
    ASSERT_TRUE(rings.rx_queue.push(m));
}

// 510 is sent as "  510.00". A text over eight characters loses its end: 123456.78 would arrive as
// 123456.7.
void station_test::receive_reading(std::int32_t terminal, double grams) {
    receive_from_terminal(terminal, code_weight,
                          QByteArray::number(grams, 'f', 2).rightJustified(8, ' '));
}

void station_test::receive_key(std::int32_t terminal, std::uint8_t key) {
    receive_from_terminal(terminal, code_key, QByteArray(1, static_cast<char>(key)));
}

void station_test::receive_confirmation(std::int32_t terminal) {
    receive_from_terminal(terminal, code_confirmation, {});
}

void station_test::SetUp() {
    ASSERT_TRUE(dir.isValid());
    database_location where;
    where.driver = QStringLiteral("QSQLITE");
    where.name = dir.filePath(QStringLiteral("quilm.db"));
    // Each test gets a database file in its own directory, so nothing stored carries over.
    data = std::make_unique<TData_modul>(where, program);
}

void station_test::TearDown() {
    // Closes the database while its directory still exists; the fixture's members are destroyed
    // only after TearDown.
    data.reset();
}

// Values are bound by position, in the order of the placeholders. A failed ASSERT leaves only this
// function, and the calling test runs on.
void station_test::sql(const QString& statement, const QVariantList& values) {
    QSqlQuery query(data->database());
    ASSERT_TRUE(query.prepare(statement)) << query.lastError().text().toStdString();
    for (const QVariant& v : values) {
        query.addBindValue(v);
    }
    ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
}

std::vector<stored_row> station_test::stored_rows() {
    QSqlQuery query(data->database());
    // Sorting by rowid gives the order of insertion, which tests on the order of storing rely on.
    // A failed query is reported and yields no rows.
    EXPECT_TRUE(query.exec(QStringLiteral(
        "select Cislo_vazeni, reference, Typ_vazeni, Netto, Brutto, Datum_cas, Prumer_vazeni, "
        "Odchylka_prumeru, Regulacni_zaznam from vazeni order by rowid")));
    std::vector<stored_row> rows;
    while (query.next()) {
        rows.push_back({query.value(0).toInt(), query.value(1).toString(), query.value(2).toInt(),
                        query.value(3).toDouble(), query.value(4).toDouble(),
                        query.value(5).toDateTime(), query.value(6).toDouble(),
                        query.value(7).toDouble(), query.value(8).toInt()});
    }
    return rows;
}

void station_test::run_ticks() {
    // The limit ends the loop when ticks do not drain the queue, for example while poll_busy is
    // set. With an empty queue no tick runs at all.
    for (int guard = 0; rings.rx_queue.count() > 0 && guard < 1000; ++guard) {
        receive_tick(*data, view, settings, line, outbox, poll_busy);
    }
}

} // namespace quilm
