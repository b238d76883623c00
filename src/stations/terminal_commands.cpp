// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/terminal_commands.h"

#include "stations/terminal_refresh.h"

#include <QStringEncoder>

#include <thread>

namespace quilm {
namespace {

// Builds the CAN messages for the terminals and puts them in a terminal_outbox with a priority.
// Every message goes through command_message, which places the terminal number in the standard
// identifier and the command code in the extended one. Display text is first made into bytes of
// fixed width, then split into two halves of eight, and a half the outbox reports as already shown
// is not queued again.
constexpr std::uint8_t blank = 0x20;

// A CAN standard identifier has eleven bits.
std::uint16_t standard_id(std::int32_t terminal) {
    // Higher bits are dropped, so 2053 becomes 5; terminal numbers must stay within 0 to 2047 to
    // remain distinct.
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(terminal) & 0x7FF);
}

can_message command_message(std::int32_t terminal, std::uint32_t code, std::uint8_t length,
                            bool remote, const command_data& data) {
    can_message tx_staging = empty_message;
    tx_staging.std_id = standard_id(terminal);
    tx_staging.ext_id = code;
    tx_staging.dlc = length;
    tx_staging.extended = 1;
    tx_staging.remote = remote ? 1 : 0;
    tx_staging.data = data;
    return tx_staging;
}

} // namespace

// Returns exactly display_width bytes: longer text is cut and shorter text is filled with blanks,
// which overwrite what the display showed before.
QByteArray display_bytes(const QString& text) {
    // Terminal texts are plain ASCII in practice; Windows-1250 keeps any Czech letter readable
    // on terminals that show that code page.
    thread_local QStringEncoder encoder("windows-1250");
    QByteArray bytes = encoder.isValid() ? QByteArray(encoder(text)) : text.toLatin1();
    bytes.truncate(display_width);
    if (bytes.size() < display_width) {
        bytes.append(display_width - bytes.size(), static_cast<char>(blank));
    }
    return bytes;
}

std::array<display_half, 2> display_halves(int line, const QString& text) {
    const QByteArray bytes = display_bytes(text);
    // Any `line` other than 1 is taken as the second line.
    std::array<display_half, 2> halves{
        display_half{line == 1 ? command_line1_left : command_line2_left, {}},
        display_half{line == 1 ? command_line1_right : command_line2_right, {}}};
    for (int part = 0; part < 2; ++part) {
        for (int i = 0; i < 8; ++i) {
            // The index runs up to 15, so this relies on display_bytes giving at least 16 bytes.
            halves[part].data[i] = static_cast<std::uint8_t>(bytes[part * 8 + i]);
        }
    }
    return halves;
}

can_message display_half_message(std::int32_t terminal, const display_half& half) {
    return command_message(terminal, half.code, 8, false, half.data);
}

void send_display_line(terminal_outbox& out, priority p, int line, const QString& text,
                       std::int32_t terminal) {
    for (const display_half& half : display_halves(line, text)) {
        // Each half is checked by itself: a change in the last characters alone sends only the
        // right half.
        if (!out.shows(terminal, half.code, half.data, display_shown_for)) {
            out.queue(display_half_message(terminal, half), p);
        }
    }
}

can_message beep_message(const beep_pattern& pattern, std::int32_t terminal) {
    const auto pause = static_cast<std::uint32_t>(pattern.pause);
    const auto pulse = static_cast<std::uint32_t>(pattern.pulse);
    // Pause and pulse go low byte first: 300 is 0x012C and is sent as 0x2C, 0x01. The count has
    // one byte, so only values up to 255 arrive unchanged.
    const command_data data{
        static_cast<std::uint8_t>(pause & 0xFF),
        static_cast<std::uint8_t>((pause >> 8) & 0xFF),
        static_cast<std::uint8_t>(pulse & 0xFF),
        static_cast<std::uint8_t>((pulse >> 8) & 0xFF),
        static_cast<std::uint8_t>(static_cast<std::uint32_t>(pattern.count) & 0xFF),
        0,
        0,
        0};
    return command_message(terminal, command_beep, 8, false, data);
}

void send_beep(terminal_outbox& out, priority p, const beep_pattern& pattern,
               std::int32_t terminal) {
    out.queue(beep_message(pattern, terminal), p);
}

void send_command(terminal_outbox& out, priority p, std::int32_t terminal, std::uint32_t code,
                  std::uint8_t length, const command_data& data) {
    out.queue(command_message(terminal, code, length, false, data), p);
}

void send_signal(terminal_outbox& out, priority p, std::int32_t terminal, bool on) {
    // The seven bytes not named here are zero.
    send_command(out, p, terminal, command_signal, 8,
                 command_data{on ? std::uint8_t{1} : std::uint8_t{0}});
}

void send_poll(terminal_outbox& out, std::int32_t terminal) {
    // A remote frame asks for data instead of carrying it, hence the empty data beside a length of
    // 8.
    out.queue(command_message(terminal, command_poll, 8, true, command_data{}), priority::routine);
}

void send_display_texts(terminal_outbox& out, priority p, const vaha& station) {
    send_display_line(out, p, 1, station.line1_text, station.can_id);
    // Offers other threads a turn between the lines; it does not wait for the first one to be
    // sent.
    std::this_thread::yield();
    send_display_line(out, p, 2, station.line2_text, station.can_id);
}

} // namespace quilm
