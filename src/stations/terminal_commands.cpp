// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/terminal_commands.h"

#include "link/message_queue.h"
#include "stations/production_line.h"
#include "stations/station_view.h"

#include <QStringEncoder>

#include <thread>

namespace quilm {
namespace {

constexpr int max_answered_misses = 5;
constexpr std::uint8_t blank = 0x20;

// A CAN standard identifier has eleven bits.
std::uint16_t standard_id(std::int32_t terminal) {
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(terminal) & 0x7FF);
}

void queue_message(message_ring& tx_queue, std::int32_t terminal, std::uint32_t code,
                   std::uint8_t length, bool remote, const command_data& data) {
    can_message tx_staging = empty_message;
    tx_staging.std_id = standard_id(terminal);
    tx_staging.ext_id = code;
    tx_staging.dlc = length;
    tx_staging.extended = 1;
    tx_staging.remote = remote ? 1 : 0;
    tx_staging.data = data;
    tx_queue.push(tx_staging);
}

} // namespace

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

void send_display_line(message_ring& tx_queue, int line, const QString& text,
                       std::int32_t terminal) {
    const QByteArray bytes = display_bytes(text);
    const std::uint32_t left = line == 1 ? command_line1_left : command_line2_left;
    const std::uint32_t right = line == 1 ? command_line1_right : command_line2_right;
    command_data half{};
    for (int part = 0; part < 2; ++part) {
        for (int i = 0; i < 8; ++i) {
            half[i] = static_cast<std::uint8_t>(bytes[part * 8 + i]);
        }
        queue_message(tx_queue, terminal, part == 0 ? left : right, 8, false, half);
    }
}

void send_beep(message_ring& tx_queue, const beep_pattern& pattern, std::int32_t terminal) {
    const auto pause = static_cast<std::uint32_t>(pattern.pause);
    const auto pulse = static_cast<std::uint32_t>(pattern.pulse);
    const command_data data{
        static_cast<std::uint8_t>(pause & 0xFF),
        static_cast<std::uint8_t>((pause >> 8) & 0xFF),
        static_cast<std::uint8_t>(pulse & 0xFF),
        static_cast<std::uint8_t>((pulse >> 8) & 0xFF),
        static_cast<std::uint8_t>(static_cast<std::uint32_t>(pattern.count) & 0xFF),
        0,
        0,
        0};
    queue_message(tx_queue, terminal, command_beep, 8, false, data);
}

void send_command(message_ring& tx_queue, std::int32_t terminal, std::uint32_t code,
                  std::uint8_t length, const command_data& data) {
    queue_message(tx_queue, terminal, code, length, false, data);
}

void send_signal(message_ring& tx_queue, std::int32_t terminal, bool on) {
    send_command(tx_queue, terminal, command_signal, 8,
                 command_data{on ? std::uint8_t{1} : std::uint8_t{0}});
}

void send_poll(message_ring& tx_queue, std::int32_t terminal) {
    queue_message(tx_queue, terminal, command_poll, 8, true, command_data{});
}

void send_display_texts(message_ring& tx_queue, const vaha& station) {
    send_display_line(tx_queue, 1, station.line1_text, station.can_id);
    std::this_thread::yield();
    send_display_line(tx_queue, 2, station.line2_text, station.can_id);
}

void refresh_terminals(station_view& view, production_line& line, message_ring& tx_queue) {
    for (vaha& station : line.stations) {
        send_display_texts(tx_queue, station);
        send_poll(tx_queue, station.can_id);
        ++station.missed_polls;
        station.terminal_ok = station.missed_polls <= max_answered_misses;
        view.process_pending_events();
    }
}

} // namespace quilm
