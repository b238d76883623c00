// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A result read row by row as the database gives it, without holding it all: a long session is
// read once, and each reader keeps only what it needs of every row.

#include <QStringList>
#include <QVariant>

#include <atomic>
#include <cstdint>
#include <exception>
#include <optional>
#include <string_view>

namespace quilm {

// The current row of a streamed result; valid only inside row_sink::row.
class row_view {
public:
    virtual ~row_view() = default;
    // The value as a whole number or a real, converted the way the engine converts (NULL: 0).
    virtual std::int64_t integer(int column) const = 0;
    virtual double real(int column) const = 0;
    // The text the database holds, as UTF-8 bytes, when the engine hands it over as it is and
    // the value is a text; nothing otherwise (then value() tells).
    virtual std::optional<std::string_view> raw_text(int column) const = 0;
    // The value as the datasets give it: integers as qlonglong, reals as double, texts as
    // QString, NULL as a null variant (and the driver's own types on other engines).
    virtual QVariant value(int column) const = 0;
    // Whether the value is NULL.
    virtual bool is_null(int column) const { return value(column).isNull(); }
};

// What a streamed read hands its rows to.
class row_sink {
public:
    virtual ~row_sink() = default;
    // The names of the result's columns, once, before the first row (also for no row).
    virtual void columns(const QStringList& names) { static_cast<void>(names); }
    virtual void row(const row_view& row) = 0;
};

// A streamed read stopped because its cancel flag was set; nothing it read counts.
class read_cancelled : public std::exception {
public:
    const char* what() const noexcept override { return "read cancelled"; }
};

// Set by the thread that asked for a read; the reading thread checks it at every row.
using cancel_flag = std::atomic<bool>;

} // namespace quilm
