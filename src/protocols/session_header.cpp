// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/session_header.h"

#include "core/formats.h"
#include "db/database_error.h"
#include "protocols/protocol_texts.h"
#include "stations/acceptance_plan.h"

#include <limits>

namespace quilm {
namespace {

namespace text = protocol_text;

// One column of the header row; a value that is empty or not of the column's kind stops the
// loading with the column's name.
class header_reader {
public:
    // The reader keeps a reference to the callable, so `row` has to outlive it.
    // load_session_header meets this by using the reader within its own call.
    explicit header_reader(const header_columns& row)
        : row_(row) {}

    // A text column has no check of kind: whatever non-null value it holds is turned into a
    // string.
    QString text(const QString& column) const { return read(column).toString(); }

    // A fraction in a whole-number column is a changed header, never rounded into a number.
    std::int32_t integer(const QString& column) const {
        const QVariant value = read(column);
        const std::optional<std::int64_t> whole = stored_whole_number(value);
        if (!whole) {
            // Here text:: is the namespace alias although the class has a method called text,
            // because the lookup of a name before :: ignores functions.
            throw database_error(text::header_value_not_whole(column, value.toString()));
        }
        // The whole number arrives as 64 bits and the cast below would change one outside the
        // 32-bit range: 3000000000 stops the loading here, with the same error as a null value.
        if (*whole < std::numeric_limits<std::int32_t>::min() ||
            *whole > std::numeric_limits<std::int32_t>::max()) {
            throw database_error(text::header_value_missing(column));
        }
        return static_cast<std::int32_t>(*whole);
    }

    double number(const QString& column) const {
        bool ok = false;
        const double value = read(column).toDouble(&ok);
        if (!ok) {
            throw database_error(text::header_value_missing(column));
        }
        return value;
    }

private:
    QVariant read(const QString& column) const {
        // text, integer and number all fetch through here, so a null is refused before a
        // conversion could turn it into an empty text.
        const QVariant value = row_(column);
        if (value.isNull()) {
            throw database_error(text::header_value_missing(column));
        }
        return value;
    }

    const header_columns& row_;
};

} // namespace

void load_session_header(vaha& s, const header_columns& columns) {
    const header_reader row(columns);
    s.product_name = row.text(QStringLiteral("vyrobek"));
    s.ean_code = row.text(QStringLiteral("kod_ean"));
    s.reference = row.text(QStringLiteral("reference"));
    s.qn = row.number(QStringLiteral("Qn"));
    s.tare = row.number(QStringLiteral("Tara"));
    s.pzo = row.number(QStringLiteral("pzo"));
    s.batch = row.text(QStringLiteral("sarze_vyroby"));
    s.batch_size = row.integer(QStringLiteral("velikost_sarze"));
    s.worker_first_name = row.text(QStringLiteral("osoba_jmeno"));
    s.worker_surname = row.text(QStringLiteral("osoba_prijmeni"));
    s.shift = row.integer(QStringLiteral("smena"));
    s.scale_number = row.integer(QStringLiteral("cislo_vahy"));
    s.max_hourly_output = row.integer(QStringLiteral("max_hod_produkce"));
    s.acceptance_lot = row.integer(QStringLiteral("max_hod_produkce"));
    s.description = row.text(QStringLiteral("popis_vahy"));
    // The plan comes last, once the fields above are filled; a column that throws leaves the plan
    // as it was.
    set_acceptance_plan(s);
}

} // namespace quilm
