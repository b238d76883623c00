// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

namespace quilm {

struct vaha;

// The figures of the rules for prepackages of an evaluated session, as the protocols window and
// the protocol workbook show them.
struct e_rule_texts {
    QString under_t2;      // continuous weighings under T2: "1"
    QString s;             // sample standard deviation: "4,90g", "–" below two weighings
    QString share;         // share under T1: "2,50 %"
    QString cpk;           // (mean - T1) / 3s: "1,04", "–" while s is 0 or missing
    QString state;         // "splněno", "nesplněno", "nelze posoudit"
    QString reason;        // the failing rules, or why it is not judged
    QString verdict;       // state and reason in one line: "℮ nesplněno: balení pod T2"
    std::uint32_t rgb = 0; // the verdict's colour, 0xRRGGBB

    bool operator==(const e_rule_texts&) const = default;
};

e_rule_texts e_rule_texts_of(const vaha& session);

} // namespace quilm
