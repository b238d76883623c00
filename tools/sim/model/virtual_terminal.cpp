// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/virtual_terminal.h"

#include "model/terminal_protocol.h"

#include <algorithm>

namespace quilm::sim {

// Only 0 and 1 are valid; at() throws std::out_of_range for the rest, including a negative index,
// which the cast turns into a huge one.
std::string terminal_state::line(int index) const {
    const std::string& text = lines.at(static_cast<std::size_t>(index));
    const auto end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// random_ must be seeded before the body runs, because start_cycle_somewhere() may draw from it.
virtual_terminal::virtual_terminal(const terminal_config& config, std::uint64_t seed)
    : config_(config)
    , random_(seed) {
    state_.node = config.node;
    state_.automatic = config.automatic;
    start_cycle_somewhere();
}

// A negative count lengthens the first gap: with hold 3 and gap 3 it starts between -6 and 0, so
// the first package follows 3 to 9 empty readings. hold + gap must not be negative, or the
// distribution's range is invalid.
void virtual_terminal::start_cycle_somewhere() {
    // Automatic terminals of one line start at different points of their cycle, so they do not
    // all put their packages at the same moment.
    empty_readings_ =
        config_.in_step
            ? 0
            : -std::uniform_int_distribution<int>(0, config_.hold + config_.gap)(random_);
}

virtual_terminal::handled virtual_terminal::handle(const can_message& m) {
    handled result;
    if (m.remote) {
        if (m.ext_id == presence_poll_ext_id) {
            ++state_.polls;
            result.change = terminal_change::poll;
            result.reply = terminal_message(state_.node, code_poll_answer);
        }
        return result;
    }
    switch (m.ext_id) {
    case command_beep:
        // Low byte first: bytes 0x2C, 0x01 give a pause of 300.
        state_.last_beep =
            beep_command{static_cast<std::uint16_t>(m.data[0] | m.data[1] << 8),
                         static_cast<std::uint16_t>(m.data[2] | m.data[3] << 8), m.data[4]};
        ++state_.beeps;
        result.change = terminal_change::beep;
        break;
    case command_line1_left:
    case command_line1_right:
    case command_line2_left:
    case command_line2_right: {
        // Relies on the four codes being consecutive: code 6 gives half 3, thus the second line
        // from column 8.
        const auto half = m.ext_id - command_line1_left;
        std::string& line = state_.lines[half / 2];
        const std::string before = line;
        std::copy(m.data.begin(), m.data.end(), line.begin() + (half % 2) * 8);
        // A display shows nothing for a NUL; the line keeps its width.
        std::replace(line.begin(), line.end(), '\0', ' ');
        // Compared after the NULs are replaced, so NULs sent over blanks count as no change.
        if (line != before) {
            result.change = terminal_change::display;
        }
        break;
    }
    case command_signal: {
        const bool on = m.data[0] == 1;
        if (on != state_.signal) {
            state_.signal = on;
            result.change = terminal_change::signal;
        }
        break;
    }
    default:
        break;
    }
    return result;
}

// Counters, last_beep, the automatic switch and the package's remaining hold carry on.
void virtual_terminal::restart() {
    const terminal_state blank;
    state_.lines = blank.lines;
    state_.signal = false;
}

void virtual_terminal::put_package(double gross, int hold) {
    state_.loaded = true;
    state_.gross = gross;
    ++state_.packages;
    // next_reading() counts down only positive values, so -1 never runs out.
    hold_left_ = hold > 0 ? hold : -1;
}

void virtual_terminal::put_random_package() {
    std::normal_distribution<double> net(config_.mean, config_.sd);
    double weight = net(random_);
    if (config_.out_of_range > 0 && uniform(0, 1) < config_.out_of_range) {
        // Far outside any sensible tolerance, below or above.
        weight = uniform(0, 1) < 0.5 ? config_.mean * 0.5 : config_.mean * 2.0;
    }
    // A negative draw counts as a net weight of 0, so the gross never falls below zero plus tare.
    put_package(config_.zero + config_.tare + std::max(weight, 0.0), config_.hold);
}

void virtual_terminal::empty() {
    state_.loaded = false;
    hold_left_ = 0;
    empty_readings_ = 0;
}

// While switched off, next_reading() still counts empty readings, so the count may be far past the
// gap by now.
void virtual_terminal::set_automatic(bool on) {
    // Switched on together, terminals would otherwise all have waited out their gap already.
    if (on && !state_.automatic && !state_.loaded) {
        start_cycle_somewhere();
    }
    state_.automatic = on;
}

// A due package is put first, so this same call already reports it.
can_message virtual_terminal::next_reading() {
    if (!state_.loaded && state_.automatic && empty_readings_ >= config_.gap) {
        put_random_package();
    }
    ++state_.readings;
    // A fault replaces only the text sent; hold and gap counts advance as usual.
    const bool fault = config_.error > 0 && uniform(0, 1) < config_.error;
    std::string text;
    if (state_.loaded) {
        text = reading_text(state_.gross);
        // The text is already taken, so the last held reading still shows the package.
        if (hold_left_ > 0 && --hold_left_ == 0) {
            empty();
        }
    } else {
        text = reading_text(config_.zero + uniform(-config_.zero_noise, config_.zero_noise));
        ++empty_readings_;
    }
    return reading_message(state_.node, fault ? "error" : text);
}

double virtual_terminal::uniform(double low, double high) {
    // Equal bounds, such as zero_noise 0, or a NaN return low without using up a random number.
    if (!(high > low)) {
        return low;
    }
    return std::uniform_real_distribution<double>(low, high)(random_);
}

} // namespace quilm::sim
