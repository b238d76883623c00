// SPDX-License-Identifier: GPL-3.0-or-later
// What the station tests share: a real SQLite database in a temporary folder, a view that
// records what the station logic asks of the window, and helpers that feed the receive ring
// and read back what reached the transmit ring.
#pragma once

#include "db/data_modul.h"
#include "link/can_message.h"
#include "link/message_queue.h"
#include "stations/production_line.h"
#include "stations/program_settings.h"
#include "stations/station_view.h"
#include "stations/terminal_outbox.h"
#include "stations/vaha.h"

#include <QByteArray>
#include <QList>

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <initializer_list>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

QT_BEGIN_NAMESPACE
// Readable QString values in failing assertions.
void PrintTo(const QString& text, std::ostream* out);
QT_END_NAMESPACE

namespace quilm {

struct recorded_message {
    QString text;
    QString caption;
    bool operator==(const recorded_message&) const = default;
};
std::ostream& operator<<(std::ostream& out, const recorded_message& m);

// Records every call; `on_process_events` lets a test act while events are "processed".
class recording_view : public station_view {
public:
    void update_hodnot_okna_vahy() override { calls.append(QStringLiteral("values")); }
    void update_okna_vahy() override { calls.append(QStringLiteral("inputs")); }
    void update_graf_bez_DB() override { calls.append(QStringLiteral("graph")); }
    void show_scale_button(int button_index, const QString& caption) override;
    void set_status_text(int panel, const QString& text) override;
    void process_pending_events() override;
    void show_message(const QString& text, const QString& caption) override;
    void show_error(const QString& text) override { errors.append(text); }

    QStringList calls;
    QMap<int, QString> buttons; // button index -> caption
    QMap<int, QString> status;  // panel -> latest text
    QMap<int, QStringList> status_history;
    QList<recorded_message> messages;
    QStringList errors;
    std::function<void()> on_process_events;
};

// One command that reached the transmit ring, decoded back from its adapter frame.
struct sent_command {
    enum kind_t { beep, line, half, signal, poll, other } kind = other;
    std::int32_t terminal = 0;
    int line_number = 0;    // line, half: 1 or 2
    QString text;           // line: the sixteen characters of both halves; half: its eight
    beep_pattern pattern{}; // beep
    bool on = false;        // signal
    can_message message{};  // the first (or only) message of the command

    bool operator==(const sent_command&) const = default;
};
std::ostream& operator<<(std::ostream& out, const sent_command& c);

sent_command line_command(std::int32_t terminal, int line, const QString& sixteen);
// One half of a display line sent alone: command 3 to 6, eight characters.
sent_command half_command(std::int32_t terminal, std::uint32_t code, const QString& eight);
sent_command beep_command(std::int32_t terminal, const beep_pattern& pattern);
sent_command signal_command(std::int32_t terminal, bool on);

// Messages as commands: the two halves of a display line that follow each other become one line,
// a half sent alone stays a half.
std::vector<sent_command> commands_of(const std::vector<can_message>& sent);

// One stored vazeni row.
struct stored_row {
    int cislo = 0;
    QString reference;
    int typ = 0;
    double netto = 0;
    double brutto = 0;
    QDateTime datum_cas;
    double prumer = 0;
    double odchylka = 0;
    int regulace = 0;
};

// Each test starts clean: rings of its own, a line without stations, settings of program 3 with
// nothing loaded, a new database file of program 3.
class station_test : public testing::Test {
protected:
    static constexpr std::int32_t program = 3;

    void SetUp() override;
    void TearDown() override;

    // Empties the transmit rings in the order the link would if it began now (the beeps, the
    // other answers, the routine traffic): each message goes through the adapter framing and the
    // frame parser as the link would send it, and the two halves of a display line become one
    // command.
    std::vector<can_message> take_sent_messages();
    std::vector<sent_command> take_sent_commands();
    // The same for the answers only (the beeps, then the other answers).
    std::vector<sent_command> take_answers();
    // The same for one ring.
    std::vector<can_message> take_sent_messages(message_ring& ring);
    std::vector<sent_command> take_sent_commands(message_ring& ring);

private:
    std::vector<can_message>
    take_sent_messages(std::initializer_list<message_ring*> rings_in_order);

protected:
    // What a terminal's display shows after every command taken from the rings so far: its two
    // lines of sixteen characters (blank at first).
    std::array<QString, 2> display_of(std::int32_t terminal) const;

    // Pushes a terminal's message into the receive ring.
    void receive_from_terminal(std::int32_t terminal, std::uint32_t code,
                               const QByteArray& payload);
    void receive_reading(std::int32_t terminal, double grams); // "  485.20" style, eight chars
    void receive_key(std::int32_t terminal, std::uint8_t key);
    void receive_confirmation(std::int32_t terminal);

    // Runs a statement on the test database (for fixtures that the program itself never
    // writes); the values bind to "?" in order.
    void sql(const QString& statement, const QVariantList& values = {});
    std::vector<stored_row> stored_rows();

    // Runs receive ticks until the receive ring is empty.
    void run_ticks();

    QTemporaryDir dir;
    std::unique_ptr<TData_modul> data;
    recording_view view;
    message_rings rings;
    // The clock of the sending times; tests move it on.
    terminal_outbox::clock::time_point now{std::chrono::hours(1)};
    terminal_outbox outbox{rings, [this] { return now; }};

    program_settings settings{.program_number = program};
    production_line line;
    bool poll_busy = false; // the receive tick's guard, as the link supervisor holds it

private:
    std::map<std::int32_t, std::array<QByteArray, 2>> displays_;
};

} // namespace quilm
