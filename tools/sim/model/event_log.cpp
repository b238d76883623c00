// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/event_log.h"

#include <cstdio>

namespace quilm::sim {

// Turns frames and terminal changes into JSON lines on one shared stream. Each public recording
// method returns at once when there is no stream; otherwise it takes the mutex, has begin() open
// the object with its time stamp, appends its own fields, closes the object and flushes. Holding
// the lock for the whole record keeps lines from different threads from mixing. Free text goes
// through json_string(), which yields a quoted literal in plain ASCII.
std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

event_log::event_log(std::ostream* out, sim_clock::time_point origin)
    : out_(out)
    , origin_(origin) {}

// Leaves the object open, so the caller must add the closing brace. The caller also holds mutex_
// and has checked out_, which is dereferenced here unconditionally.
void event_log::begin(sim_clock::time_point t) {
    const double seconds = std::chrono::duration<double>(t - origin_).count();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "{\"t\":%.6f", seconds);
    *out_ << stamp;
}

void event_log::frame(sim_clock::time_point t, direction dir, std::uint8_t type,
                      std::span<const std::uint8_t> payload) {
    if (!out_) {
        return;
    }
    std::lock_guard lock(mutex_);
    begin(t);
    *out_ << ",\"dir\":\"" << (dir == direction::from_pc ? "in" : "out")
          << "\",\"type\":" << int{type};
    // A type-1 payload too short for the message header is not decoded; its record carries just
    // the time, direction and type. The hex data covers the whole payload after the header,
    // whatever dlc says.
    if (type == frame_type_can && payload.size() >= can_image_header_size) {
        const can_message m = decode_can_payload(payload);
        *out_ << ",\"std_id\":" << m.std_id << ",\"ext_id\":" << m.ext_id
              << ",\"dlc\":" << int{m.dlc} << ",\"remote\":" << (m.remote ? "true" : "false")
              << ",\"data\":\"";
        char hex[4];
        for (std::size_t i = can_image_header_size; i < payload.size(); ++i) {
            std::snprintf(hex, sizeof hex, "%02x", payload[i]);
            *out_ << hex;
        }
        *out_ << '"';
    } else if (type == frame_type_status && !payload.empty()) {
        *out_ << ",\"status\":" << int{payload[0]};
    }
    *out_ << "}\n";
    out_->flush();
}

void event_log::display(sim_clock::time_point t, const terminal_state& terminal) {
    if (!out_) {
        return;
    }
    std::lock_guard lock(mutex_);
    begin(t);
    *out_ << ",\"event\":\"display\",\"node\":" << terminal.node
          << ",\"line1\":" << json_string(terminal.line(0))
          << ",\"line2\":" << json_string(terminal.line(1)) << "}\n";
    out_->flush();
}

void event_log::beep(sim_clock::time_point t, const terminal_state& terminal) {
    // The beep's parameters are optional in the state, so a terminal that has none yields no
    // record.
    if (!out_ || !terminal.last_beep) {
        return;
    }
    std::lock_guard lock(mutex_);
    begin(t);
    *out_ << ",\"event\":\"beep\",\"node\":" << terminal.node
          << ",\"pause\":" << terminal.last_beep->pause
          << ",\"pulse\":" << terminal.last_beep->pulse
          << ",\"count\":" << int{terminal.last_beep->count} << "}\n";
    out_->flush();
}

void event_log::signal(sim_clock::time_point t, const terminal_state& terminal) {
    if (!out_) {
        return;
    }
    std::lock_guard lock(mutex_);
    begin(t);
    *out_ << ",\"event\":\"signal\",\"node\":" << terminal.node
          << ",\"on\":" << (terminal.signal ? "true" : "false") << "}\n";
    out_->flush();
}

void event_log::note(sim_clock::time_point t, std::string_view event, std::string_view detail) {
    if (!out_) {
        return;
    }
    std::lock_guard lock(mutex_);
    begin(t);
    *out_ << ",\"event\":" << json_string(event) << ",\"detail\":" << json_string(detail) << "}\n";
    out_->flush();
}

} // namespace quilm::sim
