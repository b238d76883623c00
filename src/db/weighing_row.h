// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>

namespace quilm {

// The nine values of one vazeni row, as taken when the package was weighed. The same row goes
// into the database or, while the database refuses it, into the spool and from there into the
// database later: its ordinal and its time are those of the weighing, not of the storing.
struct weighing_row {
    std::int32_t cislo_vazeni = 0; // weighings of the same type counted for the reference before
    QString reference;
    std::int32_t typ_vazeni = 0;
    double netto = 0;            // rounded to two decimals
    double brutto = 0;           // rounded to two decimals
    QDateTime datum_cas;         // local time of the weighing, to the whole minute
    double prumer_vazeni = 0;    // the running mean before this weighing, two decimals
    double odchylka_prumeru = 0; // its deviation from Qn, two decimals
    std::int32_t regulacni_zaznam = 0;
    // The row's seal and its place in the session's chain, when it was sealed as it was taken
    // (seal_place from 0); otherwise (-1) it is sealed when it is stored.
    std::int64_t seal_place = -1;
    QByteArray seal = {};

    bool operator==(const weighing_row&) const = default;
};

} // namespace quilm
