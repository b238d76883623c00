// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/can_message.h"

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

namespace quilm::sim {

// How one simulated terminal and its scale behave.
struct terminal_config {
    int node = 1;
    double mean = 500;                // net weight of an automatic package, grams
    double sd = 2;                    // its standard deviation
    double tare = 20;                 // the packaging, added to every automatic package
    double zero = 0;                  // reading of the empty scale
    double zero_noise = 0.2;          // empty readings stay within zero +- this
    int hold = 3;                     // readings a package stays on the scale
    int gap = 3;                      // empty readings before the next automatic package
    double rate = 5;                  // readings per second
    std::array<int, 3> keys{1, 2, 3}; // acceptance switch, add correction, remove correction
    double out_of_range = 0;          // share of automatic packages far outside any tolerance
    double error = 0;                 // share of readings that report "error" instead of a weight
    bool automatic = false;           // puts packages by itself
    // Reads at the same moments as the other terminals in step, and starts its package cycle
    // at the same point: with the same rate, hold and gap their packages coincide.
    bool in_step = false;
};

struct beep_command {
    std::uint16_t pause = 0;
    std::uint16_t pulse = 0;
    std::uint8_t count = 0;
    friend bool operator==(const beep_command&, const beep_command&) = default;
};

// What a terminal shows and has been told, and what lies on its scale.
struct terminal_state {
    static constexpr std::size_t line_length = 16;

    int node = 0;
    std::array<std::string, 2> lines{std::string(line_length, ' '), std::string(line_length, ' ')};
    std::optional<beep_command> last_beep;
    int beeps = 0;
    bool signal = false;
    int polls = 0;
    bool loaded = false;
    double gross = 0; // the reading while loaded
    int packages = 0; // packages put, by hand or automatically
    int readings = 0;
    bool automatic = false;

    // A display line without its trailing blanks.
    std::string line(int index) const;
};

enum class terminal_change { none, display, beep, signal, poll };

// One weighing terminal: keeps what the PC tells it and produces its readings, one at a time.
class virtual_terminal {
public:
    virtual_terminal(const terminal_config& config, std::uint64_t seed);

    int node() const { return state_.node; }
    const terminal_config& config() const { return config_; }
    const terminal_state& state() const { return state_; }

    struct handled {
        terminal_change change = terminal_change::none;
        std::optional<can_message> reply; // the answer to a presence poll
    };
    // A message from the PC addressed to this terminal (std_id = its node). A display command
    // that leaves the line as it was reports no change.
    handled handle(const can_message& m);

    // Puts a package whose reading is `gross`; it stays for `hold` readings, for ever when
    // hold <= 0 (until empty()). A package already on the scale is replaced.
    void put_package(double gross, int hold);
    // Puts a package drawn from the configured distribution.
    void put_random_package();
    void empty();
    void set_automatic(bool on);
    // The terminal is switched off and on again: its display is blank and its signal off until
    // the PC sends them again; what lies on the scale stays there.
    void restart();

    // The next reading: the package while one lies on the scale, else a reading in the zero
    // band; an automatic terminal puts its next package after `gap` empty readings.
    can_message next_reading();

private:
    double uniform(double low, double high);

    // The next automatic package comes after a random share of one cycle more than the gap.
    void start_cycle_somewhere();

    terminal_config config_;
    terminal_state state_;
    std::mt19937_64 random_;
    int hold_left_ = 0; // readings the package still stays; negative: until emptied
    int empty_readings_ = 0;
};

} // namespace quilm::sim
