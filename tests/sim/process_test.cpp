// SPDX-License-Identifier: GPL-3.0-or-later
// The real quilm-sim program on its real pseudo-terminal, reached the way the console reaches
// an adapter: through the link's serial port and frame parser.
#include "link/frame_parser.h"
#include "link/serial_port.h"
#include "model/sim_line.h"
#include "model/terminal_protocol.h"
#include "sim_process.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace quilm::testing {
namespace {

using namespace std::chrono_literals;

// Reads frames from the port until `wanted` says stop or `wait` runs out.
struct port_reader {
    explicit port_reader(const std::string& device)
        : port(device) {}

    // Feeds the parser byte by byte and asks `wanted` only when a byte completes a frame. Each
    // read waits 20 ms at most, so the deadline is checked even when nothing arrives.
    template <class F>
    bool read_until(F wanted, std::chrono::milliseconds wait = 3s) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        std::array<std::uint8_t, 512> buffer;
        while (std::chrono::steady_clock::now() < deadline) {
            const auto n = port.read_waiting(buffer, 20ms);
            // No value ends the wait at once, whereas a count of zero just goes round again until
            // the deadline.
            if (!n) {
                return false;
            }
            for (std::size_t i = 0; i < *n; ++i) {
                if (parser.receive_step(buffer[i]) && wanted(parser)) {
                    // Bytes behind the matching frame in this buffer are dropped, so frames that
                    // may arrive together have to be awaited in one call.
                    return true;
                }
            }
        }
        return false;
    }

    // A failed ASSERT leaves only this function, not the calling test, which goes on to its next
    // line.
    void send(const can_message& m) {
        const auto frame = encode_can_frame(m);
        ASSERT_EQ(port.write_all(frame.view(), 100ms), serial_port::write_result::written);
    }

    serial_port port;
    // Kept between calls, so a frame split over two reads is still put together.
    frame_parser parser;
};

// The length is always 8, whatever `data` holds; bytes beyond a shorter `data` stay as
// empty_message has them. The copy is unchecked, so `data` must fit into the message, which is why
// display lines are sent in halves of eight characters.
can_message to_terminal(int node, std::uint32_t code, std::string_view data) {
    can_message m = empty_message;
    m.std_id = static_cast<std::uint16_t>(node);
    m.ext_id = code;
    m.dlc = 8;
    m.extended = 1;
    std::copy(data.begin(), data.end(), m.data.begin());
    return m;
}

// Gives the eight characters of a weight reading, blanks included, or an empty string for any
// other frame. The low eleven bits of ext_id hold the message code and the node number sits above
// them, so readings of every node match.
std::string reading_of(const frame_parser& p) {
    const can_message m = decode_can_payload(p.payload());
    if (p.type() != frame_type_can || m.std_id != 127 || (m.ext_id & 0x7FF) != sim::code_weight) {
        return {};
    }
    return std::string(m.data.begin(), m.data.end());
}

TEST(SimProcess, TerminalKeepsWhatThePcSendsAndPrintsIt) {
    sim_process sim({"--terminal", "3,rate=20"});
    port_reader pc(sim.device());
    pc.send(to_terminal(3, sim::command_line1_left, "Poc. vaz"));
    pc.send(to_terminal(3, sim::command_line1_right, "eni:20  "));
    pc.send(to_terminal(3, sim::command_line2_left, "Odchylka"));
    pc.send(to_terminal(3, sim::command_line2_right, ":0,50g  "));
    // The length 5 is given because the text holds a zero byte that would otherwise end it. Low
    // byte first, 2C 01 is a pause of 300 and 64 00 a pulse of 100; the last byte is the count, 2.
    pc.send(to_terminal(3, sim::command_beep, std::string("\x2C\x01\x64\x00\x02", 5)));
    int accepted = 0;
    EXPECT_TRUE(pc.read_until([&](const frame_parser& p) {
        accepted += p.type() == frame_type_status && p.payload()[0] == status_accepted;
        // One accepted reply for each of the five commands, so the display is asked about only
        // after all of them got through.
        return accepted == 5;
    }));
    // The halves "Poc. vaz" and "eni:20  " join into one line, and the blanks at its end are not
    // shown.
    EXPECT_EQ(sim.ask("expect 3 1 \"Poc. vazeni:20\" 2000"),
              R"({"expect":"Poc. vazeni:20","shown":"Poc. vazeni:20","ok":true})");
    const std::string state = sim.ask("print 3");
    EXPECT_NE(state.find(R"("line1":"Poc. vazeni:20","line2":"Odchylka:0,50g")"), std::string::npos)
        << state;
    EXPECT_NE(state.find(R"("beep":{"pause":300,"pulse":100,"count":2},"beeps":1)"),
              std::string::npos)
        << state;
    EXPECT_EQ(sim.finish(), 0);
}

TEST(SimProcess, APutPackageArrivesAsReadingsThenTheScaleReadsZero) {
    // With noise=0 the readings can be compared as exact text.
    sim_process sim({"--terminal", "1,rate=50,noise=0"});
    port_reader pc(sim.device());
    sim.command("put 1 520.5 3");
    int loaded = 0;
    EXPECT_TRUE(pc.read_until([&](const frame_parser& p) {
        const std::string reading = reading_of(p);
        if (reading == "  520.50") {
            ++loaded;
        }
        // The scale may read zero before the package arrives, so a zero counts only after a loaded
        // reading.
        return loaded > 0 && reading == "    0.00";
    }));
    EXPECT_EQ(loaded, 3);

    // Keys and confirmations go out as the terminal's messages.
    sim.command("key 1 remove");
    sim.command("confirm 1");
    bool key = false;
    // Both messages are awaited in one call, because they may come in the same read. The wait ends
    // at the confirmation, so `key` is true only if the key message came before it, with 3 for
    // "remove".
    EXPECT_TRUE(pc.read_until([&](const frame_parser& p) {
        const can_message m = decode_can_payload(p.payload());
        if (p.type() == frame_type_can && m.ext_id == ((1u << 11) | sim::code_key)) {
            key = m.data[0] == 3;
        }
        return p.type() == frame_type_can && m.ext_id == ((1u << 11) | sim::code_confirmation);
    }));
    EXPECT_TRUE(key);
}

TEST(SimProcess, HangUpClosesThePortAndReopenMovesTheLink) {
    // The process number keeps test programs running at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("quilm-sim-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto link = folder / "adapter";
    {
        sim_process sim({"--link", link.string(), "--log", (folder / "log.jsonl").string()});
        EXPECT_EQ(std::filesystem::read_symlink(link), sim.device());
        {
            port_reader pc(link.string());
            sim.command("hangup");
            EXPECT_FALSE(pc.read_until([](const frame_parser&) { return false; }));
        }
        const std::string answer = sim.ask("reopen");
        // The link is read again because it must now lead to the device that reopen reported.
        const std::string device = std::filesystem::read_symlink(link).string();
        EXPECT_EQ(answer, "{\"device\":\"" + device + "\"}");
        // The same link path as before now reaches the new device.
        port_reader pc(link.string());
        pc.send(to_terminal(1, sim::command_signal, "\x01"));
        EXPECT_TRUE(pc.read_until([](const frame_parser& p) {
            return p.type() == frame_type_status && p.payload()[0] == status_accepted;
        }));
        EXPECT_EQ(sim.finish(), 0);
        // The link goes with the simulator.
        EXPECT_FALSE(std::filesystem::is_symlink(link));
    }
    std::ifstream log(folder / "log.jsonl");
    const std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find(R"("event":"hangup")"), std::string::npos);
    EXPECT_NE(text.find(R"("event":"signal","node":1,"on":true})"), std::string::npos);
    std::filesystem::remove_all(folder);
}

TEST(SimProcess, ScriptsRunToTheirEndAndAFailedExpectationFailsTheRun) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("quilm-sim-script-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Expected exit status of each script: 0 when every command succeeds, 1 for a display that
    // differs, for terminal 9, which the default line does not have, and for an unknown command.
    const struct {
        const char* script;
        int status;
    } cases[] = {
        {"# an empty display\nexpect 1 1 \"\" 100\nwait 10\nprint all\n", 0},
        {"expect 1 1 \"Vazeni je:\" 100\n", 1},
        {"put 9 100\n", 1},
        {"frobnicate\n", 1},
    };
    for (const auto& c : cases) {
        const auto path = folder / "script.txt";
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the simulator starts.
        std::ofstream(path) << c.script;
        sim_process sim({"--script", path.string()});
        EXPECT_EQ(sim.finish(), c.status) << c.script;
    }
    std::filesystem::remove_all(folder);
}

// Times on the simulator's wire clock, from its log: when each command from the PC was across,
// and when each status reply was.
struct wire_times {
    // Entry i of both lists belongs to the same exchange, because the next command is sent only
    // after the reply.
    std::vector<double> commands;
    std::vector<double> statuses;
};

wire_times read_wire_times(const std::filesystem::path& log_path) {
    wire_times times;
    std::ifstream log(log_path);
    std::string line;
    while (std::getline(log, line)) {
        double t = 0;
        char dir[4] = {};
        int type = 0;
        // Lines without all three fields, such as display events, are skipped. The width 3 leaves
        // room in `dir` for the closing zero. The type is not looked at, so every outgoing frame
        // counts as a status; the caller keeps readings out with a very low rate.
        if (std::sscanf(line.c_str(), R"({"t":%lf,"dir":"%3[a-z]","type":%d)", &t, dir, &type) ==
            3) {
            (std::string(dir) == "in" ? times.commands : times.statuses).push_back(t);
        }
    }
    return times;
}

// The link's way of talking: one command, then its status, then the next command. Each costs
// its twenty bytes on the wire to the adapter and the reply's eight on the way back.
TEST(SimProcess, CommandsSentOneAtATimeEachTakeTheirCommandAndStatusWireTime) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("quilm-sim-wire-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    constexpr int commands = 100;
    const double byte_time =
        std::chrono::duration<double>(sim::adapter_options{}.byte_time()).count();
    double elapsed = 0;
    {
        sim_process sim({"--terminal", "5,rate=0.001", "--log", (folder / "log.jsonl").string()});
        port_reader pc(sim.device());
        const auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < commands; ++i) {
            pc.send(to_terminal(5, sim::command_beep, std::string("\x2C\x01\x64\x00\x01", 5)));
            ASSERT_TRUE(
                pc.read_until([](const frame_parser& p) { return p.type() == frame_type_status; }));
        }
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        const std::string wire = sim.ask("wire");
        // 100 commands of 20 bytes make 2000, and 100 replies of 8 bytes make 800. A single
        // reading among them would change the second sum.
        EXPECT_NE(wire.find(R"("bytes_from_pc":2000,"bytes_to_pc":800})"), std::string::npos)
            << wire;
        // The simulator has to end before its log is read below.
        EXPECT_EQ(sim.finish(), 0);
    }
    // No faster than the wire, whatever the machine's load.
    EXPECT_GE(elapsed, commands * 28 * byte_time);
    // The wire clock: a reply starts the moment its command is across and takes its eight
    // bytes; a command takes its twenty after the reply before it reached the PC. The log has
    // microseconds.
    const auto times = read_wire_times(folder / "log.jsonl");
    // Fatal checks, because the loop below indexes both lists up to `commands`.
    ASSERT_EQ(times.commands.size(), static_cast<std::size_t>(commands));
    ASSERT_EQ(times.statuses.size(), static_cast<std::size_t>(commands));
    for (int i = 0; i < commands; ++i) {
        // Eight bytes take 312.5 microseconds; the 2 microseconds allowed cover the rounding of
        // both logged times.
        EXPECT_NEAR(times.statuses[i] - times.commands[i], 8 * byte_time, 2e-6) << i;
        if (i > 0) {
            // Only a lower limit of 781.25 microseconds less the rounding, since the PC may take
            // any time before it sends the next command. The first command has no reply before it.
            EXPECT_GE(times.commands[i] - times.statuses[i - 1], 20 * byte_time - 2e-6) << i;
        }
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace quilm::testing
