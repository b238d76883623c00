// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/terminal_protocol.h"

#include <algorithm>
#include <cstdio>

namespace quilm::sim {

// Builds the messages a terminal sends. They all start from terminal_message(), which packs the
// node number and the code into ext_id; the builders for readings and keys then fill in the data
// bytes. Node 3 with code 11 gives 3 * 2048 + 11 = 6155.
can_message terminal_message(int node, std::uint32_t code) {
    can_message m = empty_message;
    m.std_id = terminal_std_id;
    m.ext_id = (static_cast<std::uint32_t>(node & max_node) << 11) | (code & 0x7FF);
    m.dlc = 8;
    m.extended = 1;
    return m;
}

std::string reading_text(double grams) {
    char buffer[32];
    for (int decimals = 2; decimals >= 0; --decimals) {
        const int n = std::snprintf(buffer, sizeof buffer, "%8.*f", decimals, grams);
        // snprintf returns the length it needed: 123456.78 takes nine characters with two
        // decimals, so it goes out as "123456.8".
        if (n <= 8) {
            return std::string(buffer, static_cast<std::size_t>(n));
        }
    }
    // No scale shows a number this large; a terminal reports it as a fault.
    return "error   ";
}

can_message reading_message(int node, std::string_view text) {
    can_message m = terminal_message(node, code_weight);
    // Blanks go in first, so a short text such as "error" is not followed by zero bytes.
    m.data.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), m.data.size()), m.data.begin());
    return m;
}

can_message key_message(int node, int key) {
    can_message m = terminal_message(node, code_key);
    m.data[0] = static_cast<std::uint8_t>(key);
    return m;
}

can_message confirmation_message(int node) {
    return terminal_message(node, code_confirmation);
}

} // namespace quilm::sim
