// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sim_options.h"

#include "model/terminal_protocol.h"
#include "model/words.h"

#include <algorithm>

namespace quilm::sim {

namespace {

// Checked after the default terminal is added. The error message and the help text both spell this
// number out as fourteen, so they change with it.
constexpr std::size_t max_terminals = 14;

// Cuts `text` at every separator and keeps empty parts: "a,,b" gives "a", "" and "b", and an empty
// text gives one empty part, so the result is never empty. The parts are views into `text`, whose
// characters must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const auto at = text.find(separator);
        // Without a further separator `at` is npos, and substr() then takes all that remains as
        // the last part.
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(at + 1);
    }
}

// "WIDTHxHEIGHT" in pixels.
window_size to_window_size(std::string_view text, std::string_view what) {
    const auto parts = split(text, 'x');
    // "800x600" gives two parts; "800" gives one and "8x6x4" three, and both are refused.
    if (parts.size() != 2) {
        throw usage_error(std::string(what) + ": expected WIDTHxHEIGHT: " + std::string(text));
    }
    const window_size size{whole_number_word(parts[0], what), whole_number_word(parts[1], what)};
    if (size.width <= 0 || size.height <= 0) {
        throw usage_error(std::string(what) + ": the size is positive: " + std::string(text));
    }
    return size;
}

} // namespace

// Works from left to right directly on `config`: a key given twice ends with its last value, and a
// key not named keeps what it had, which lets settings be layered over defaults. When an item
// raises usage_error, the items before it have already been applied.
void apply_terminal_settings(terminal_config& config, std::string_view settings) {
    for (const auto item : split(settings, ',')) {
        // Empty settings and stray commas, as in "mean=5,,sd=1,", are harmless.
        if (item.empty()) {
            continue;
        }
        const auto equals = item.find('=');
        if (equals == std::string_view::npos) {
            throw usage_error("terminal setting without a value: " + std::string(item));
        }
        // Only the first equals sign separates; any later one belongs to the value.
        const auto key = item.substr(0, equals);
        const auto value = item.substr(equals + 1);
        if (key == "mean") {
            config.mean = number_word(value, key);
        } else if (key == "sd") {
            // A negative spread becomes 0 instead of an error.
            config.sd = std::max(0.0, number_word(value, key));
        } else if (key == "tare") {
            config.tare = number_word(value, key);
        } else if (key == "zero") {
            config.zero = number_word(value, key);
        } else if (key == "noise") {
            config.zero_noise = std::max(0.0, number_word(value, key));
        } else if (key == "hold") {
            // Counts below 1 are raised to 1, so hold=0 means one reading here, whereas the put
            // command takes a HOLD of 0 as "until emptied".
            config.hold = std::max(1, whole_number_word(value, key));
        } else if (key == "gap") {
            config.gap = std::max(1, whole_number_word(value, key));
        } else if (key == "rate") {
            config.rate = number_word(value, key);
            // sim_line turns the rate into a period of 1/rate seconds and steps its reading clock
            // by it, so the upper bound keeps the period at 0.5 ms or more. Written as a negation,
            // the test refuses a NaN too.
            if (!(config.rate > 0 && config.rate <= 2000)) {
                throw usage_error("rate: readings per second must lie in (0, 2000]");
            }
        } else if (key == "keys") {
            // The key numbers are joined by a slash because the comma already separates settings:
            // keys=1/2/3.
            const auto keys = split(value, '/');
            if (keys.size() != 3) {
                throw usage_error("keys: three key numbers joined by / expected");
            }
            for (std::size_t i = 0; i < 3; ++i) {
                config.keys[i] = whole_number_word(keys[i], key);
            }
        } else if (key == "out") {
            // Held within 0 to 1: 1.5 becomes 1.
            config.out_of_range = std::clamp(number_word(value, key), 0.0, 1.0);
        } else if (key == "error") {
            config.error = std::clamp(number_word(value, key), 0.0, 1.0);
        } else if (key == "auto") {
            config.automatic = switch_word(value, key);
        } else if (key == "step") {
            config.in_step = switch_word(value, key);
        } else {
            throw usage_error("unknown terminal setting: " + std::string(key));
        }
    }
}

// Works in two passes. The loop only collects the terminals' texts; they are turned into
// configurations afterwards, so --defaults and --auto also reach terminals named before them on
// the command line.
sim_options parse_options(const std::vector<std::string>& args) {
    sim_options options;
    terminal_config defaults;
    std::vector<std::string> terminal_specs;
    bool all_automatic = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Advances the loop's own index, so the word taken as a value is not read as an option
        // next. It is taken whatever it looks like: after --log, "--auto" would be the file name.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw usage_error(arg + " needs a value");
            }
            return args[++i];
        };
        if (arg == "--terminal") {
            terminal_specs.push_back(value());
        } else if (arg == "--defaults") {
            // Repeated --defaults add up, a later one overriding only the keys it names.
            apply_terminal_settings(defaults, value());
        } else if (arg == "--auto") {
            all_automatic = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--script") {
            options.script_path = value();
            options.headless = true;
        } else if (arg == "--log") {
            options.log_path = value();
        } else if (arg == "--link") {
            options.link_path = value();
        } else if (arg == "--beside") {
            options.beside = to_window_size(value(), arg);
        } else if (arg == "--refuse") {
            options.adapter.refuse = std::max(0, whole_number_word(value(), arg));
        } else if (arg == "--silent") {
            options.adapter.silent = true;
        } else if (arg == "--delay") {
            // Milliseconds may have a fraction, and what lies below a microsecond is cut off: 0.5
            // gives 500 µs, 1.2345 gives 1234 µs.
            options.adapter.delay = std::chrono::microseconds(
                static_cast<long>(std::max(0.0, number_word(value(), arg)) * 1000));
        } else if (arg == "--baud") {
            options.adapter.baud = whole_number_word(value(), arg);
            // byte_time() divides by the rate, so zero must not get through. The limits give about
            // 33 ms a byte at 300 baud and 2.5 µs at 4,000,000.
            if (options.adapter.baud < 300 || options.adapter.baud > 4'000'000) {
                throw usage_error("--baud: the rate lies in 300..4000000");
            }
        } else if (arg == "--no-pace") {
            options.adapter.pace = false;
        } else if (arg == "--seed") {
            // A negative seed wraps around to a large unsigned number, which still repeats from
            // run to run.
            options.seed = static_cast<std::uint64_t>(whole_number_word(value(), arg));
        } else {
            throw usage_error("unknown option: " + arg);
        }
    }
    // The default goes through the same steps as a given terminal, so --defaults and --auto apply
    // to it too.
    if (terminal_specs.empty()) {
        terminal_specs.push_back("1");
    }
    if (terminal_specs.size() > max_terminals) {
        throw usage_error("at most fourteen terminals");
    }
    for (const auto& spec : terminal_specs) {
        const auto comma = spec.find(',');
        terminal_config config = defaults;
        // Without a comma substr() takes the whole text, so a bare "3" is a node number with no
        // settings.
        config.node = whole_number_word(std::string_view(spec).substr(0, comma), "--terminal");
        if (config.node < 0 || config.node > max_node) {
            throw usage_error("--terminal: node numbers lie in 0..127");
        }
        if (comma != std::string::npos) {
            // Applied over the copied defaults, so a terminal's own settings win.
            apply_terminal_settings(config, std::string_view(spec).substr(comma + 1));
        }
        // --auto wins even over auto=off in a terminal's own settings.
        config.automatic = config.automatic || all_automatic;
        // sim_line::terminal() returns the first terminal with a given node, so a second one with
        // the same number could not be addressed.
        const bool duplicate =
            std::any_of(options.terminals.begin(), options.terminals.end(),
                        [&](const terminal_config& other) { return other.node == config.node; });
        if (duplicate) {
            throw usage_error("--terminal: node " + std::to_string(config.node) + " given twice");
        }
        // The order of the command line is kept, and it matters: sim_line derives each terminal's
        // seed and the time of its first reading from its position.
        options.terminals.push_back(config);
    }
    return options;
}

// The options and setting keys are listed here by hand, apart from the branches that parse them,
// so a new one has to be added in both places. The text starts right after the opening
// parenthesis, which avoids a blank first line.
std::string usage_text() {
    return R"(quilm-sim: a simulated USB-CAN adapter with weighing terminals on a pseudo-terminal.

  --terminal NODE[,key=value...]  a terminal (up to fourteen); keys: mean, sd, tare, zero,
                                  noise, hold, gap, rate, keys=A/B/C, out, error, auto=on|off,
                                  step=on|off (read and put packages in step with the other
                                  terminals in step: their packages coincide)
  --defaults key=value,...        settings every terminal starts from
  --auto                          every terminal puts packages by itself
  --link PATH                     a symbolic link to the pseudo-terminal's device
  --beside WxH                    place the window beside a window of W x H pixels in the
                                  middle of the screen (the console), not over it
  --headless                      no window; commands from standard input
  --script FILE                   no window; commands from FILE, then exit
  --log FILE                      JSON lines of every frame and every terminal change
  --refuse N                      refuse the next N frames (status 2)
  --silent                        answer nothing at all
  --delay MS                      wait MS before each status reply
  --baud N                        the serial line's rate (default 256000, 8N1)
  --no-pace                       let frames cross the wire in no time, both ways
  --seed N                        seed of the package weights

Commands (headless): put NODE GRAMS [HOLD], empty NODE, restart NODE,
key NODE KEY|samples|add|remove,
confirm NODE, auto NODE|all on|off, wait MS, print NODE|all, expect NODE LINE "TEXT" [MS],
wire, refuse N, silent on|off, delay MS, hangup, reopen, quit.
)";
}

} // namespace quilm::sim
