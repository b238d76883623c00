// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/serial_port.h"

// termios2 with BOTHER is the only way to set 256000 baud, which is not one of the B* speeds;
// its kernel header clashes with <termios.h>, so this file uses ioctl() throughout.
#include <array>
#include <asm/termbits.h>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace quilm {

namespace {

bool port_gone_error(int error_number) {
    return error_number != EAGAIN && error_number != EWOULDBLOCK && error_number != EINTR;
}

} // namespace

serial_port_error::serial_port_error(const std::string& device, const std::string& step,
                                     int error_number)
    : std::runtime_error(device + ": " + step + ": " + std::strerror(error_number))
    , error_number_(error_number) {}

serial_port::serial_port(const std::string& device)
    : device_(device) {
    fd_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        throw serial_port_error(device, "open", errno);
    }
    try {
        // Two programs talking to one adapter would steal each other's replies.
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            throw serial_port_error(device, "lock", errno == EWOULDBLOCK ? EBUSY : errno);
        }
        configure();
        interrupt_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (interrupt_fd_ < 0) {
            throw serial_port_error(device, "eventfd", errno);
        }
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

serial_port::~serial_port() {
    ::close(interrupt_fd_);
    ::close(fd_);
}

void serial_port::configure() {
    struct termios2 tio {};
    if (::ioctl(fd_, TCGETS2, &tio) != 0) {
        throw serial_port_error(device_, "read settings", errno);
    }
    tio.c_iflag &=
        ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
    tio.c_oflag &= ~OPOST;
    tio.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS | CBAUD | (CBAUD << IBSHIFT));
    tio.c_cflag |= CS8 | CREAD | CLOCAL | BOTHER | (BOTHER << IBSHIFT);
    tio.c_ispeed = baud_rate;
    tio.c_ospeed = baud_rate;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    if (::ioctl(fd_, TCSETS2, &tio) != 0) {
        throw serial_port_error(device_, "apply settings", errno);
    }
    // The adapter runs with DTR and RTS off; a pseudo-terminal has no modem lines to lower.
    const int lines = TIOCM_DTR | TIOCM_RTS;
    if (::ioctl(fd_, TIOCMBIC, &lines) != 0 && errno != ENOTTY && errno != EINVAL) {
        throw serial_port_error(device_, "lower DTR and RTS", errno);
    }
}

void serial_port::clear_buffers() {
    ::ioctl(fd_, TCFLSH, TCIOFLUSH);
}

std::optional<std::size_t> serial_port::read_waiting(std::span<std::uint8_t> buffer,
                                                     std::chrono::milliseconds wait) {
    return read_when_ready(buffer, static_cast<int>(wait.count()));
}

std::optional<std::size_t> serial_port::read_waiting(std::span<std::uint8_t> buffer) {
    return read_when_ready(buffer, -1);
}

void serial_port::interrupt_reads() {
    // Nobody reads the eventfd's counter, so it stays readable; a full counter (EAGAIN) is as
    // readable as any other.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(interrupt_fd_, &one, sizeof one);
}

std::optional<std::size_t> serial_port::read_when_ready(std::span<std::uint8_t> buffer,
                                                        int timeout_ms) {
    std::array<pollfd, 2> watched{{{fd_, POLLIN, 0}, {interrupt_fd_, POLLIN, 0}}};
    const int ready = ::poll(watched.data(), watched.size(), timeout_ms);
    if (ready < 0) {
        return port_gone_error(errno) ? std::nullopt : std::optional<std::size_t>(0);
    }
    const short revents = watched[0].revents;
    if (ready == 0 || revents == 0) {
        return 0;
    }
    // Bytes that arrived before a hang-up are still read; the next wait reports the hang-up.
    if (revents & POLLIN) {
        const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
        if (n > 0) {
            return static_cast<std::size_t>(n);
        }
        if (n == 0 || port_gone_error(errno)) {
            return std::nullopt;
        }
        return 0;
    }
    if (revents & (POLLHUP | POLLERR | POLLNVAL)) {
        return std::nullopt;
    }
    return 0;
}

serial_port::write_result serial_port::write_all(std::span<const std::uint8_t> bytes,
                                                 std::chrono::milliseconds wait) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && port_gone_error(errno)) {
            return write_result::port_gone;
        }
        pollfd p{fd_, POLLOUT, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(wait.count()));
        if (ready == 0) {
            return write_result::timed_out;
        }
        if (ready > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
            return write_result::port_gone;
        }
    }
    return write_result::written;
}

} // namespace quilm
