// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/command_interpreter.h"

#include "model/sim_options.h"
#include "model/terminal_protocol.h"
#include "model/words.h"

#include <sstream>
#include <thread>

namespace quilm::sim {

namespace {

// Runs the simulator's text commands. split_command cuts a line into words, the first word picks a
// branch in execute, need checks the number of words, and the branch acts on the runner or,
// through with_line, on the simulated line. The callback given to with_line gets the line and a
// time, and its result is handed back to the caller. Wrong input is thrown as usage_error, while
// an expect that does not come true is only reported and remembered in failed_. Answers are
// written as JSON, one object per line, and flushed at once so that a reading program need not
// wait.
void need(const std::vector<std::string>& words, std::size_t least, std::size_t most) {
    if (words.size() < least || words.size() > most) {
        throw usage_error(words[0] + ": wrong number of arguments");
    }
}

// The reference points into the line, so callers use it only inside their with_line callback. A
// node without a terminal ends the command with usage_error.
virtual_terminal& terminal_of(sim_line& line, const std::string& word) {
    virtual_terminal* t = line.terminal(whole_number_word(word, "node"));
    if (!t) {
        throw usage_error("no terminal with node " + word);
    }
    return *t;
}

// The three names follow the terminal's own configuration, so a script need not know which key
// number does what; any other word must be a whole number.
int key_number(const virtual_terminal& t, const std::string& word) {
    if (word == "samples") {
        return t.config().keys[0];
    }
    if (word == "add") {
        return t.config().keys[1];
    }
    if (word == "remove") {
        return t.config().keys[2];
    }
    return whole_number_word(word, "key");
}

} // namespace

// Quotes may open and close inside a word and are dropped: a"b c"d gives the single word ab cd. A
// quote cannot itself be part of a word, as there is no escape for it. A carriage return counts as
// a blank, so lines with Windows endings work.
std::vector<std::string> split_command(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool in_word = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
            // Set by the quote itself, so that "" gives an empty word; expect needs this to wait
            // for an empty display line.
            in_word = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            // Several blanks in a row end one word only and add no empty ones.
            if (in_word) {
                words.push_back(std::move(word));
                // A moved-from string has no specified content, so it is emptied before the next
                // word.
                word.clear();
                in_word = false;
            }
        } else {
            word += c;
            in_word = true;
        }
    }
    if (quoted) {
        throw usage_error("unterminated quote");
    }
    if (in_word) {
        words.push_back(std::move(word));
    }
    return words;
}

std::string state_json(const terminal_state& s) {
    std::ostringstream out;
    out << "{\"node\":" << s.node << ",\"line1\":" << json_string(s.line(0))
        << ",\"line2\":" << json_string(s.line(1)) << ",\"beep\":";
    if (s.last_beep) {
        // The count goes through int so that it is written in digits; a stream prints a byte-sized
        // type as a character.
        out << "{\"pause\":" << s.last_beep->pause << ",\"pulse\":" << s.last_beep->pulse
            << ",\"count\":" << int{s.last_beep->count} << "}";
    } else {
        out << "null";
    }
    out << ",\"beeps\":" << s.beeps << ",\"signal\":" << (s.signal ? "true" : "false")
        << ",\"polls\":" << s.polls << ",\"loaded\":" << (s.loaded ? "true" : "false")
        << ",\"packages\":" << s.packages << ",\"readings\":" << s.readings
        << ",\"automatic\":" << (s.automatic ? "true" : "false") << "}";
    return out.str();
}

command_interpreter::command_interpreter(sim_runner& runner, std::ostream& out)
    : runner_(runner)
    , out_(out) {}

// Returns false only for quit, which tells the caller to stop. Blank lines and lines starting with
// # do nothing and return true.
bool command_interpreter::execute(std::string_view text) {
    const auto words = split_command(text);
    if (words.empty() || words[0].starts_with('#')) {
        return true;
    }
    const std::string& command = words[0];
    if (command == "quit") {
        return false;
    }
    if (command == "put") {
        // The limits count the command word too: 3 to 4 words are a node, a weight and an optional
        // hold.
        need(words, 3, 4);
        const double grams = number_word(words[2], "grams");
        runner_.with_line([&](sim_line& line, auto) {
            virtual_terminal& t = terminal_of(line, words[1]);
            // Without a fourth word the package stays for the hold set in the terminal's
            // configuration.
            t.put_package(grams,
                          words.size() > 3 ? whole_number_word(words[3], "hold") : t.config().hold);
        });
    } else if (command == "empty") {
        need(words, 2, 2);
        runner_.with_line([&](sim_line& line, auto) { terminal_of(line, words[1]).empty(); });
    } else if (command == "restart") {
        need(words, 2, 2);
        runner_.with_line([&](sim_line& line, auto now) {
            line.restart_terminal(terminal_of(line, words[1]), now);
        });
    } else if (command == "key" || command == "confirm") {
        need(words, command == "key" ? 3 : 2, command == "key" ? 3 : 2);
        runner_.with_line([&](sim_line& line, auto now) {
            virtual_terminal& t = terminal_of(line, words[1]);
            // The message is queued towards the PC as if the terminal had sent it, so it is lost
            // while the adapter is silent or its output is full.
            line.send_from_terminal(command == "key"
                                        ? key_message(t.node(), key_number(t, words[2]))
                                        : confirmation_message(t.node()),
                                    now);
        });
    } else if (command == "auto") {
        need(words, 3, 3);
        const bool on = switch_word(words[2], "auto");
        runner_.with_line([&](sim_line& line, auto) {
            if (words[1] == "all") {
                // The loop's references are const, so each terminal is looked up again by its node
                // to be changed.
                for (const auto& t : line.terminals()) {
                    line.terminal(t.node())->set_automatic(on);
                }
            } else {
                terminal_of(line, words[1]).set_automatic(on);
            }
        });
    } else if (command == "wait") {
        need(words, 2, 2);
        // Sleeps outside with_line, so no callback is held up during the wait. The number is in
        // milliseconds and may have a fraction.
        std::this_thread::sleep_for(
            std::chrono::duration<double, std::milli>(number_word(words[1], "wait")));
    } else if (command == "print") {
        need(words, 2, 2);
        print(words[1]);
    } else if (command == "expect") {
        need(words, 4, 5);
        expect(words);
    } else if (command == "wire") {
        need(words, 1, 1);
        // The clock is in seconds and the byte counts are totals, so two answers give a rate: 500
        // bytes more after 0.5 s are 1000 bytes a second.
        out_ << runner_.with_line([](sim_line& line, auto now) {
            return "{\"clock\":" +
                   std::to_string(std::chrono::duration<double>(now.time_since_epoch()).count()) +
                   ",\"bytes_from_pc\":" + std::to_string(line.bytes_from_pc()) +
                   ",\"bytes_to_pc\":" + std::to_string(line.bytes_to_pc()) + "}";
        }) << std::endl;
    } else if (command == "refuse") {
        need(words, 2, 2);
        const int n = whole_number_word(words[1], "refuse");
        // A negative number counts as 0, which refuses nothing.
        runner_.with_line([&](sim_line& line, auto) { line.options().refuse = std::max(0, n); });
    } else if (command == "silent") {
        need(words, 2, 2);
        const bool on = switch_word(words[1], "silent");
        runner_.with_line([&](sim_line& line, auto) { line.options().silent = on; });
    } else if (command == "delay") {
        need(words, 2, 2);
        // Milliseconds become whole microseconds, so 1.5 gives 1500; a negative delay becomes 0.
        const auto delay = std::chrono::microseconds(
            static_cast<long>(std::max(0.0, number_word(words[1], "delay")) * 1000));
        runner_.with_line([&](sim_line& line, auto) { line.options().delay = delay; });
    } else if (command == "hangup") {
        need(words, 1, 1);
        runner_.hang_up();
    } else if (command == "reopen") {
        need(words, 1, 1);
        out_ << "{\"device\":" << json_string(runner_.reopen()) << "}" << std::endl;
    } else {
        throw usage_error("unknown command: " + command);
    }
    return true;
}

void command_interpreter::print(const std::string& which) {
    // The text is put together inside the callback but written after it, so a slow reader of the
    // output does not prolong the work on the line.
    const std::string text = runner_.with_line([&](sim_line& line, auto) {
        std::string lines;
        if (which == "all") {
            for (const auto& t : line.terminals()) {
                lines += state_json(t.state()) + "\n";
            }
        } else {
            lines = state_json(terminal_of(line, which).state()) + "\n";
        }
        return lines;
    });
    out_ << text << std::flush;
}

// Looks at the display line until it equals the wanted text or the timeout, 5000 ms by default,
// has passed. The command counts lines from 1, the terminal state from 0.
void command_interpreter::expect(const std::vector<std::string>& words) {
    const int line_number = whole_number_word(words[2], "line");
    if (line_number != 1 && line_number != 2) {
        throw usage_error("expect: the line is 1 or 2");
    }
    const auto timeout =
        std::chrono::milliseconds(words.size() > 4 ? whole_number_word(words[4], "timeout") : 5000);
    const auto deadline = sim_clock::now() + timeout;
    std::string shown;
    bool ok = false;
    while (true) {
        shown = runner_.with_line([&](sim_line& line, auto) {
            return terminal_of(line, words[1]).state().line(line_number - 1);
        });
        ok = shown == words[3];
        // The deadline is tested after the comparison, so even a timeout of 0 looks at the line
        // once.
        if (ok || sim_clock::now() >= deadline) {
            break;
        }
        // The pause lies between two with_line calls, so the line is not held while waiting for it
        // to change.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Once set, the flag stays set: a later expect that succeeds does not clear an earlier
    // failure.
    failed_ = failed_ || !ok;
    out_ << "{\"expect\":" << json_string(words[3]) << ",\"shown\":" << json_string(shown)
         << ",\"ok\":" << (ok ? "true" : "false") << "}" << std::endl;
}

} // namespace quilm::sim
