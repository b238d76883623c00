// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

// Runs the simulator as a child process and talks to it line by line over two pipes. The
// constructor spawns it and returns only after a first line has come back, which becomes the
// device path. From then on command() writes a line and read_line() returns the next one, keeping
// surplus bytes in buffered_ for the following call. finish() ends the exchange and reaps the
// child; the destructor calls it as well.
extern char** environ;

namespace quilm::testing {

std::string sim_process::program() {
    return QUILM_SIM_PROGRAM;
}

sim_process::sim_process(const std::vector<std::string>& args) {
    int in[2];
    int out[2];
    // Close-on-exec keeps these four descriptors out of the simulator, which gets only the dup2
    // copies on 0 and 1. If it inherited in[1], it would hold its own input open and never see the
    // end of file that finish() causes.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<std::string> all{program(), "--headless"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    // posix_spawn hands back the error number itself, so the check below uses that and not errno.
    const int error = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    to_sim_ = in[1];
    from_sim_ = out[0];
    if (error != 0) {
        throw std::system_error(error, std::generic_category(), "posix_spawn quilm-sim");
    }
    const auto first = read_line();
    if (!first) {
        throw std::runtime_error("quilm-sim printed no device path");
    }
    device_ = *first;
}

sim_process::~sim_process() {
    finish(std::chrono::seconds(3));
}

void sim_process::command(const std::string& line) {
    const std::string text = line + "\n";
    if (::write(to_sim_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        throw std::runtime_error("quilm-sim does not take commands");
    }
}

std::optional<std::string> sim_process::read_line(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (true) {
        const auto end = buffered_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        // A negative timeout would make poll() wait without end. With 0 it still picks up bytes
        // that have already arrived.
        const auto left = std::max<std::chrono::milliseconds::rep>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(
                   deadline - std::chrono::steady_clock::now())
                   .count());
        pollfd p{from_sim_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) {
            return std::nullopt;
        }
        char chunk[4096];
        const ssize_t n = ::read(from_sim_, chunk, sizeof chunk);
        if (n <= 0) {
            return std::nullopt;
        }
        buffered_.append(chunk, static_cast<std::size_t>(n));
    }
}

// The answer is simply the next unread line, so a line left over from earlier would be taken for
// it.
std::string sim_process::ask(const std::string& line) {
    command(line);
    return read_line().value_or("(no answer)");
}

int sim_process::finish(std::chrono::milliseconds wait) {
    if (pid_ < 0) {
        return -1;
    }
    ::close(to_sim_);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    int status = 0;
    int result = -1;
    while (true) {
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(from_sim_);
    // A later finish(), such as the destructor's, now returns at the top instead of closing the
    // descriptors again.
    pid_ = -1;
    return result;
}

} // namespace quilm::testing
