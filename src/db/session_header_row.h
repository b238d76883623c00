// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace quilm {

// The sixteen values of one vazeni_hlavicka row, and the line (program) whose session it heads.
struct session_header_row {
    QString reference;
    std::int32_t product_id = 0;
    std::int32_t scale_number = 0;
    QString scale_description;
    QString ean_code;
    QString product_name;
    double tare = 0;
    double qn = 0;
    double pzo = 0;
    QString worker_first_name;
    QString worker_surname;
    std::int32_t shift = 0;
    QString batch;
    std::int32_t batch_size = 0;
    std::int32_t max_hourly_output = 0;
    QDateTime started;
    std::int32_t program_number = 0;

    bool operator==(const session_header_row&) const = default;
};

} // namespace quilm
