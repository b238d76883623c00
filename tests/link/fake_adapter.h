// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/can_message.h"
#include "link/frame_parser.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace quilm::testing {

// A USB-CAN adapter stand-in on the master side of a pseudo-terminal. The link opens the slave
// side by its device path. Every CAN frame the link writes is recorded; each one is answered with
// a status frame carrying the code set by answer_with, or not at all.
class fake_adapter {
public:
    fake_adapter();
    ~fake_adapter();
    fake_adapter(const fake_adapter&) = delete;
    fake_adapter& operator=(const fake_adapter&) = delete;

    const std::string& device() const { return device_; }

    // The status code for every following frame; nothing means the adapter stays silent.
    void answer_with(std::optional<std::uint8_t> status) { reply_.store(status ? *status : -1); }

    // Bytes from the adapter to the PC.
    void send(std::span<const std::uint8_t> bytes);
    void send(const adapter_frame& frame) { send(frame.view()); }

    // The messages of every frame written so far, in order; data bytes beyond dlc read as 0.
    std::vector<can_message> frames() const;
    std::size_t frame_count() const;

    // The adapter goes away, as when it is unplugged.
    void hang_up();

    // How many descriptors of this process, besides the adapter's own, hold its port open: none
    // once the link has closed it, and then nothing can be read from or written to it any more.
    std::size_t link_openings() const;
    // Returns once everything written to the port before the call has been read and recorded
    // (the adapter has found nothing more to read twice since).
    void wait_until_read() const;

private:
    void serve(std::stop_token stop);

    std::string device_;
    int master_ = -1;
    int slave_ = -1; // held open so the pseudo-terminal lives between the link's openings
    std::atomic<int> reply_{status_accepted};
    std::atomic<bool> serving_{false};
    std::atomic<std::uint64_t> idle_polls_{0}; // polls that found nothing to read
    frame_parser parser_;
    mutable std::mutex mutex_;
    std::vector<can_message> frames_;
    std::jthread thread_;
};

} // namespace quilm::testing
