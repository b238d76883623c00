// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quilm::sim {

// The adapter's end of a pseudo-terminal: the PC opens the slave device as its serial port.
// The simulator keeps a slave descriptor of its own open in raw mode, so that the PC may close
// and reopen the port (its "Restart") without the master seeing a hang-up, and so that nothing
// written while no PC listens is echoed back. With a link path, a symbolic link of that name
// points at the device; it is replaced when it exists and removed when the endpoint closes.
class pty_endpoint {
public:
    explicit pty_endpoint(std::string link_path = {});
    ~pty_endpoint();
    pty_endpoint(const pty_endpoint&) = delete;
    pty_endpoint& operator=(const pty_endpoint&) = delete;

    bool is_open() const { return master_ >= 0; }
    const std::string& device() const { return device_; }
    const std::string& link_path() const { return link_path_; }
    int master() const { return master_; }

    // Closes the pseudo-terminal: the PC's port hangs up. The link stays until reopen().
    void hang_up();
    // Opens a new pseudo-terminal and points the link at it.
    void reopen();

    // Reads what is waiting; 0 when nothing is, nothing when the endpoint is closed.
    std::optional<std::size_t> read_some(std::span<std::uint8_t> buffer);
    // Writes as much as the pseudo-terminal takes at once; the count written.
    std::size_t write_some(std::span<const std::uint8_t> bytes);

private:
    void open();
    void close_descriptors();

    std::string link_path_;
    std::string device_;
    int master_ = -1;
    int slave_ = -1;
};

} // namespace quilm::sim
