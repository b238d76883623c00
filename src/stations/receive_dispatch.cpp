// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/receive_dispatch.h"

#include "db/database_error.h"
#include "link/message_queue.h"
#include "stations/acceptance_plan.h"
#include "stations/production_line.h"
#include "stations/program_settings.h"
#include "stations/station_view.h"
#include "stations/terminal_commands.h"
#include "stations/weighing_evaluation.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <string>
#include <string_view>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(receive_dispatch)
};

// Blanks and control characters around the reading do not belong to the number.
std::string_view trimmed(std::string_view text) {
    // Without the cast, bytes above 127 would be negative where char is signed and would be
    // stripped as blanks.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// A decimal number with a comma or a full stop as the decimal point and an optional exponent;
// no infinities, no hexadecimal, no group separators. 0 for anything else.
double decimal_or_zero(std::string_view text) {
    text = trimmed(text);
    std::string number(text);
    // std::from_chars takes no leading plus sign. Only one is removed: "+12,5" becomes 12.5, while
    // "++5" fails the character check below and gives 0.
    if (!number.empty() && number.front() == '+') {
        number.erase(0, 1);
    }
    for (char& c : number) {
        // std::from_chars knows only the full stop as the decimal point. The character check
        // beside it also keeps out "inf" and "nan", which from_chars would accept.
        if (c == ',') {
            c = '.';
        } else if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.' ||
                     c == 'e' || c == 'E')) {
            return 0.0;
        }
    }
    double value = 0.0;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    // The whole text must be used up: "12.5.3" is read as far as 12.5 and then refused. An empty
    // text ends here too, as from_chars reports an error for it.
    if (error != std::errc{} || stop != end) {
        return 0.0;
    }
    return value;
}

// Acts on a key only while the station is running. A key configured for both adding and removing
// sends two beeps and leaves regulation_mark at -1, since the removal is tested last.
void handle_key(vaha& station, bool selected, std::uint8_t key, station_view& view,
                const program_settings& settings, terminal_outbox& out) {
    // The three keys are tested one after the other: one key may be configured for several.
    if (key == station.key_samples && station.running) {
        // Without a sampling plan the samples would have no size: the station stays continuous.
        const bool refused = station.weigh_type == type_continuous && !has_acceptance_plan(station);
        if (!refused) {
            // Continuous weighing goes on to the first sample; any other type goes back to
            // continuous, which needs no sampling plan and is therefore not refused.
            station.weigh_type =
                station.weigh_type == type_continuous ? type_first_sample : type_continuous;
        }
        // The panel shows one station, so a change on another one needs no redraw.
        if (selected) {
            view.update_hodnot_okna_vahy();
        }
        if (refused) {
            send_acceptance_refused(out, station);
        } else {
            send_station_display(out, station);
        }
    }
    if (key == station.key_add && station.running) {
        station.regulation_mark = 1;
        send_beep(out, priority::urgent, settings.beep_ok, station.can_id);
    }
    if (key == station.key_remove && station.running) {
        station.regulation_mark = -1;
        send_beep(out, priority::urgent, settings.beep_ok, station.can_id);
    }
}

QString error_text(const std::exception& error) {
    // A database_error carries its own QString message; the what() of other exceptions is a byte
    // string and is read in the local 8-bit encoding.
    if (const auto* db = dynamic_cast<const database_error*>(&error)) {
        return db->message();
    }
    return QString::fromLocal8Bit(error.what());
}

} // namespace

double parse_weight(const can_message& m, const vaha& station, station_view& view) {
    // Only the first dlc data bytes belong to the message; the others count as blanks, so that
    // a shorter reading is never completed by what an earlier one left behind.
    std::array<char, 8> characters;
    characters.fill(' ');
    // The smaller of dlc and the array size bounds the copy, so a dlc above eight reads no further
    // than the data. With dlc 5 the bytes "12,34" become "12,34" and three blanks, which are
    // trimmed before the number 12.34 is read.
    std::copy_n(m.data.begin(), std::min<std::size_t>(m.dlc, m.data.size()), characters.begin());
    const std::string_view text(characters.data(), characters.size());
    // The text must begin at the first byte and in lower case; otherwise it goes on as a number,
    // fails there and gives 0 without a status text.
    if (text.starts_with("error")) {
        view.set_status_text(status_panel_weight_error,
                             QStringLiteral("Veight ERR ") + QString::number(station.scale_number));
        return 0.0;
    }
    return decimal_or_zero(text);
}

void dispatch_received(TData_modul& data, station_view& view, const program_settings& settings,
                       production_line& line, terminal_outbox& out, const can_message& rx_message) {
    // The standard identifier marks a terminal's message; the extended one carries both the
    // terminal number and the message code.
    if (rx_message.std_id == terminal_std_id) {
        const std::int32_t terminal = terminal_of(rx_message.ext_id);
        const std::uint32_t code = code_of(rx_message.ext_id);
        const std::int32_t index = line.find_station_by_can_id(terminal);
        // The index is tested first, so -1 reaches neither the view nor the vector. A message that
        // hold_message keeps is not acted on here and leaves missed_polls as it was.
        if (index >= 0 && !view.hold_message(index, rx_message)) {
            vaha& station = line.stations[index];
            // Reset before the code is looked at, so a message with a code not handled below still
            // counts as a sign of life.
            station.missed_polls = 0;
            if (code == code_weight) {
                // An error text or an unreadable number is not dropped: it is evaluated as a
                // weight of 0.
                evaluate_weight(data, view, settings, line, out, index,
                                parse_weight(rx_message, station, view));
            } else if (code == code_key) {
                handle_key(station, line.is_selected(index), rx_message.data[0], view, settings,
                           out);
            } else if (code == code_confirmation) {
                station.confirmed = true;
            }
        }
    }
}

void receive_tick(TData_modul& data, station_view& view, const program_settings& settings,
                  production_line& line, terminal_outbox& out, bool& poll_busy,
                  std::chrono::nanoseconds budget) {
    message_rings& rings = out.rings();
    if (poll_busy) {
        return;
    }
    bool failed = false;
    QString failure;
    // Busy while messages are dispatched; free again before an error is shown, so that the ticks
    // of a message box's own event loop go on.
    try {
        const QScopedValueRollback busy(poll_busy, true);
        if (rings.rx_queue.count() > 0) {
            const auto deadline = std::chrono::steady_clock::now() + budget;
            can_message rx_message;
            do {
                if (rings.rx_queue.pop(rx_message)) {
                    dispatch_received(data, view, settings, line, out, rx_message);
                }
            } while (rings.rx_queue.count() > 0 && std::chrono::steady_clock::now() < deadline);
            view.set_status_text(status_panel_rx,
                                 QStringLiteral("RX - ") + QString::number(rings.rx_queue.count()));
        }
        view.set_status_text(status_panel_tx,
                             QStringLiteral("TX - ") + QString::number(rings.transmit_backlog()));
    } catch (const std::exception& error) {
        failed = true;
        failure = error_text(error);
    } catch (...) {
        failed = true;
        failure = context::tr("Neočekávaná chyba při zpracování zprávy terminálu.");
    }
    if (failed) {
        view.show_error(failure);
    }
}

} // namespace quilm
