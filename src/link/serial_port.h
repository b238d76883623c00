// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

namespace quilm {

// A serial port that cannot be opened or set up; what() names the device and the system's reason.
class serial_port_error : public std::runtime_error {
public:
    serial_port_error(const std::string& device, const std::string& step, int error_number);

    int error_number() const { return error_number_; }

private:
    int error_number_;
};

// The adapter's serial port: a device path (/dev/ttyUSB0, /dev/serial/by-id/..., or a
// pseudo-terminal), opened for exclusive use, raw, 256000 baud 8N1, no flow control, DTR and RTS
// off. One thread may read while another writes.
class serial_port {
public:
    static constexpr int baud_rate = 256000;

    // Opens and sets up the port; a missing, busy or unsuitable device raises serial_port_error.
    explicit serial_port(const std::string& device);
    ~serial_port();
    serial_port(const serial_port&) = delete;
    serial_port& operator=(const serial_port&) = delete;

    const std::string& device() const { return device_; }

    // Throws away whatever waits in the input and output buffers.
    void clear_buffers();

    // Waits up to `wait` for input and reads what is waiting with one read(). Returns the count
    // of bytes read (0 when nothing came in time), or nothing when the port has gone away
    // (hang-up, device unplugged).
    std::optional<std::size_t> read_waiting(std::span<std::uint8_t> buffer,
                                            std::chrono::milliseconds wait);
    // The same without a time limit: sleeps until input comes, the port goes away or
    // interrupt_reads() is called; 0 when interrupted.
    std::optional<std::size_t> read_waiting(std::span<std::uint8_t> buffer);
    // Any thread: ends the reader's wait at once, and every later one too. A reader that is
    // to stop is told so this way instead of waking now and then to look.
    void interrupt_reads();

    enum class write_result { written, timed_out, port_gone };
    // Writes all of `bytes`, waiting at most `wait` for room in the output buffer.
    write_result write_all(std::span<const std::uint8_t> bytes, std::chrono::milliseconds wait);

private:
    void configure();
    std::optional<std::size_t> read_when_ready(std::span<std::uint8_t> buffer, int timeout_ms);

    std::string device_;
    int fd_ = -1;
    int interrupt_fd_ = -1; // an eventfd, readable once interrupt_reads() was called
};

} // namespace quilm
