// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_adapter.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <string>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace quilm::testing {

fake_adapter::fake_adapter() {
    std::array<char, 128> name{};
    // openpty writes the path of the slave side into the buffer; device_ keeps a copy for the link
    // to open.
    if (::openpty(&master_, &slave_, name.data(), nullptr, nullptr) != 0) {
        throw std::system_error(errno, std::generic_category(), "openpty");
    }
    device_ = name.data();
    // Raw mode turns off echo and the translation of special characters, which would otherwise
    // alter binary frames.
    termios raw{};
    ::tcgetattr(slave_, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave_, TCSANOW, &raw);
    // The thread starts last because it polls master_ straight away.
    thread_ = std::jthread([this](std::stop_token stop) { serve(stop); });
    // A thread's first turn can come late on a busy machine; the link's first frames would then
    // be answered after the link has given them up.
    serving_.wait(false);
}

fake_adapter::~fake_adapter() {
    hang_up();
}

void fake_adapter::send(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        // A write may take just part of the bytes, so the loop goes on with the rest.
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n <= 0) {
            throw std::system_error(errno, std::generic_category(), "write to the link");
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
}

std::vector<can_message> fake_adapter::frames() const {
    std::lock_guard lock(mutex_);
    // The copy is made under the lock, so the caller's list does not change while the thread
    // records more.
    return frames_;
}

std::size_t fake_adapter::frame_count() const {
    std::lock_guard lock(mutex_);
    return frames_.size();
}

void fake_adapter::hang_up() {
    // The destructor calls this again after an explicit hang-up; the -1 set below makes that call
    // do nothing.
    if (master_ < 0) {
        return;
    }
    // The thread has to end before the descriptors are closed, or it could poll a closed or reused
    // number.
    thread_.request_stop();
    thread_.join();
    ::close(master_);
    ::close(slave_);
    master_ = slave_ = -1;
}

std::size_t fake_adapter::link_openings() const {
    std::size_t openings = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        // The adapter's own slave descriptor leads to the same device, so it is left out by
        // number.
        openings += entry.path().filename() != std::to_string(slave_) &&
                    std::filesystem::read_symlink(entry.path(), error) == device_;
    }
    return openings;
}

void fake_adapter::wait_until_read() const {
    // The first idle poll counted after the call may have begun before it; the second began
    // after the call, and found nothing written before it left unread.
    const std::uint64_t before = idle_polls_.load();
    for (std::uint64_t seen = before; seen < before + 2; seen = idle_polls_.load()) {
        idle_polls_.wait(seen);
    }
}

void fake_adapter::serve(std::stop_token stop) {
    serving_.store(true);
    serving_.notify_all();
    std::array<std::uint8_t, 256> buffer;
    while (!stop.stop_requested()) {
        pollfd p{master_, POLLIN, 0};
        // The timeout of 10 ms lets the loop notice a stop request on a silent line.
        if (::poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN)) {
            idle_polls_.fetch_add(1);
            idle_polls_.notify_all();
            continue;
        }
        const ssize_t n = ::read(master_, buffer.data(), buffer.size());
        // A failed read returns -1, and the signed index then skips the loop.
        for (ssize_t i = 0; i < n; ++i) {
            // The parser keeps its state between reads, so a frame may arrive in pieces.
            if (!parser_.receive_step(buffer[i]) || parser_.type() != frame_type_can) {
                continue;
            }
            auto m = decode_can_payload(parser_.payload());
            // With a dlc of 3, data[3] onwards is cleared; the cap at 8 bounds the offset.
            std::fill(m.data.begin() + std::min<std::size_t>(m.dlc, 8), m.data.end(), 0);
            {
                std::lock_guard lock(mutex_);
                frames_.push_back(m);
            }
            // The frame is recorded before it is answered, so a link that has its reply finds the
            // frame counted. A negative value means no answer.
            if (const int reply = reply_.load(); reply >= 0) {
                send(encode_status_frame(static_cast<std::uint8_t>(reply)));
            }
        }
    }
}

} // namespace quilm::testing
