// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/pty_endpoint.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <pty.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace quilm::sim {

// Owns both descriptors of a pseudo-terminal and the optional link to its device. Construction and
// reopen() go through open(), which sets raw mode and then moves the link; hang_up() closes the
// descriptors and leaves the link. A master_ of -1 marks the closed state that the transfer
// methods test first.
pty_endpoint::pty_endpoint(std::string link_path)
    : link_path_(std::move(link_path)) {
    open();
}

pty_endpoint::~pty_endpoint() {
    close_descriptors();
    if (!link_path_.empty()) {
        std::error_code ignored;
        // The link may point at another device by now, for instance that of a second simulator
        // given the same path; then it is left alone.
        if (std::filesystem::read_symlink(link_path_, ignored) == device_) {
            std::filesystem::remove(link_path_, ignored);
        }
    }
}

void pty_endpoint::open() {
    std::array<char, 128> name{};
    if (::openpty(&master_, &slave_, name.data(), nullptr, nullptr) != 0) {
        throw std::system_error(errno, std::generic_category(), "openpty");
    }
    device_ = name.data();
    termios raw{};
    ::tcgetattr(slave_, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave_, TCSANOW, &raw);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    if (!link_path_.empty()) {
        // Replace the link in one step, so a PC opening it never finds it missing.
        const std::string temporary = link_path_ + ".new";
        // A temporary link left by an interrupted run would make create_symlink() fail.
        std::filesystem::remove(temporary);
        std::filesystem::create_symlink(device_, temporary);
        std::filesystem::rename(temporary, link_path_);
    }
}

void pty_endpoint::close_descriptors() {
    // master_ stands for both descriptors, and resetting them lets a hang-up be followed by
    // reopen() or the destructor without a second close.
    if (master_ >= 0) {
        ::close(master_);
        ::close(slave_);
        master_ = slave_ = -1;
    }
}

void pty_endpoint::hang_up() {
    close_descriptors();
}

void pty_endpoint::reopen() {
    close_descriptors();
    open();
}

std::optional<std::size_t> pty_endpoint::read_some(std::span<std::uint8_t> buffer) {
    if (master_ < 0) {
        return std::nullopt;
    }
    const ssize_t n = ::read(master_, buffer.data(), buffer.size());
    // The master is non-blocking, so an empty line gives -1 from read(), reported as 0 like other
    // read errors.
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::size_t pty_endpoint::write_some(std::span<const std::uint8_t> bytes) {
    if (master_ < 0) {
        return 0;
    }
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

} // namespace quilm::sim
