// SPDX-License-Identifier: GPL-3.0-or-later
// How fast the link's own code is next to the serial line it serves: 256000 baud 8N1 carry
// 25,600 bytes/s, at most 1,280 received frames of 20 bytes per second.
#include "fake_adapter.h"
#include "link/frame_parser.h"
#include "link/link.h"
#include "link/message_queue.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quilm {
namespace {

using namespace std::chrono_literals;

can_message reading(int n) {
    return can_message{
        127,  static_cast<std::uint32_t>(0x0800 + n % 14),
        8,    0,
        0x40, {'0', '0', '1', '2', '3', '.', '4', static_cast<std::uint8_t>('0' + n % 10)}};
}

// What the adapter sends in a busy second: terminal readings with a status reply now and then,
// and a little noise between frames.
std::vector<std::uint8_t> adapter_stream() {
    std::vector<std::uint8_t> stream;
    for (int n = 0; n < 4096; ++n) {
        const auto add = [&](const adapter_frame& f) {
            stream.insert(stream.end(), f.view().begin(), f.view().end());
        };
        add(encode_frame(frame_type_can, std::vector<std::uint8_t>{
                                             0x01, 0xFC, 0x08, static_cast<std::uint8_t>(n % 14),
                                             0x48, '0', '0', '1', '2', '3', '.', '4', '5'}));
        if (n % 8 == 0) {
            add(encode_status_frame(status_accepted));
            stream.push_back(0x00);
        }
    }
    return stream;
}

// The receive thread's work per byte: parse, and decode every complete CAN frame.
void BM_ReceiveParser(benchmark::State& state) {
    const auto stream = adapter_stream();
    frame_parser parser;
    for (auto _ : state) {
        std::uint32_t ids = 0;
        for (auto b : stream) {
            if (parser.receive_step(b) && parser.type() == frame_type_can) {
                ids += decode_can_payload(parser.payload()).ext_id;
            }
        }
        benchmark::DoNotOptimize(ids);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_ReceiveParser);

// One message into a ring and out again, on one thread.
void BM_RingPushPop(benchmark::State& state) {
    auto ring = std::make_unique<message_ring>();
    const auto m = reading(3);
    can_message out;
    for (auto _ : state) {
        ring->push(m);
        ring->pop(out);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RingPushPop);

void wait_for_frames(const testing::fake_adapter& adapter, std::size_t count) {
    while (adapter.frame_count() < count) {
        std::this_thread::sleep_for(20us);
    }
}

constexpr int batch = 200;

// Commands through the whole transmit path: queue, transmit thread, frame written, adapter's
// status read back by the receive thread, next command. The adapter answers at once.
void BM_SendLoop(benchmark::State& state) {
    testing::fake_adapter adapter;
    auto rings = std::make_unique<message_rings>();
    auto link = std::make_unique<usb_can_link>(adapter.device(), *rings);
    std::size_t sent = 0;
    for (auto _ : state) {
        for (int n = 0; n < batch; ++n) {
            rings->tx_queue.push(reading(n));
        }
        sent += batch;
        wait_for_frames(adapter, sent);
    }
    link.reset();
    state.SetItemsProcessed(static_cast<std::int64_t>(sent));
    state.counters["time_per_frame"] = benchmark::Counter(
        static_cast<double>(sent), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SendLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same exchange with no link around it: write the frame, wait for the status reply on the
// same port. The difference to BM_SendLoop is what the link's queue and threads add per frame.
void BM_BareRoundTrip(benchmark::State& state) {
    testing::fake_adapter adapter;
    serial_port port(adapter.device());
    frame_parser parser;
    std::vector<std::uint8_t> buffer(256);
    std::int64_t sent = 0;
    for (auto _ : state) {
        for (int n = 0; n < batch; ++n) {
            const auto frame = encode_can_frame(reading(n));
            port.write_all(frame.view(), 100ms);
            for (bool replied = false; !replied;) {
                const auto got = port.read_waiting(buffer, 100ms);
                for (std::size_t i = 0; got && i < *got; ++i) {
                    replied |= parser.receive_step(buffer[i]) && parser.type() == frame_type_status;
                }
            }
        }
        sent += batch;
    }
    state.SetItemsProcessed(sent);
    state.counters["time_per_frame"] = benchmark::Counter(
        static_cast<double>(sent), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

// Context switches (voluntary and forced) and CPU seconds of the whole process (RUSAGE_SELF) or
// of the calling thread alone (RUSAGE_THREAD).
struct thread_usage {
    long switches = 0;
    double cpu_seconds = 0;

    static thread_usage of(int who) {
        rusage usage{};
        ::getrusage(who, &usage);
        return {usage.ru_nvcsw + usage.ru_nivcsw,
                static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6};
    }
    thread_usage operator-(const thread_usage& other) const {
        return {switches - other.switches, cpu_seconds - other.cpu_seconds};
    }
};

// An adapter that is plugged in and says nothing: a raw pseudo-terminal nobody serves, so that
// every context switch counted besides the sleeping main thread's is the link threads' own.
struct quiet_adapter {
    quiet_adapter() {
        std::array<char, 128> name{};
        ::openpty(&master, &slave, name.data(), nullptr, nullptr);
        termios raw{};
        ::tcgetattr(slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);
        device = name.data();
    }
    ~quiet_adapter() {
        ::close(master);
        ::close(slave);
    }
    int master = -1;
    int slave = -1;
    std::string device;
};

// How often the two link threads wake up when nothing travels on the line: each wake-up of a
// sleeping thread is one context switch.
void BM_IdleLinkWakeups(benchmark::State& state) {
    quiet_adapter adapter;
    auto rings = std::make_unique<message_rings>();
    auto link = std::make_unique<usb_can_link>(adapter.device, *rings);
    std::this_thread::sleep_for(100ms); // both threads have settled into their idle wait
    constexpr auto idle_time = 2s;
    thread_usage link_threads;
    for (auto _ : state) {
        const auto process_before = thread_usage::of(RUSAGE_SELF);
        const auto own_before = thread_usage::of(RUSAGE_THREAD);
        std::this_thread::sleep_for(idle_time);
        const auto process = thread_usage::of(RUSAGE_SELF) - process_before;
        const auto own = thread_usage::of(RUSAGE_THREAD) - own_before;
        link_threads.switches += process.switches - own.switches;
        link_threads.cpu_seconds += process.cpu_seconds - own.cpu_seconds;
    }
    link.reset();
    const double seconds =
        static_cast<double>(state.iterations()) * std::chrono::duration<double>(idle_time).count();
    state.counters["wakeups_per_s"] = static_cast<double>(link_threads.switches) / seconds;
    state.counters["cpu_share"] = link_threads.cpu_seconds / seconds;
}
BENCHMARK(BM_IdleLinkWakeups)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
} // namespace quilm
