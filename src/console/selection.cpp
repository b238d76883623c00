// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/selection.h"

#include "db/reader_connection.h"

#include <algorithm>

namespace quilm {
namespace {

// One difference is enough to make the reference held. Lines are compared only when both sides
// have one, so a session stored without a line is judged by scale and product. A session of scale
// 2 and product 7 is not held against scale 2 with product 0, but it is against scale 2 with
// product 8.
bool held_by_another(const stored_reference& stored, const reference_owner& station) {
    const reference_owner& owner = stored.owner;
    // A product not chosen yet is not told against: START refuses another product's session.
    return owner.scale_number != station.scale_number ||
           (station.product_id != 0 && owner.product_id != station.product_id) ||
           (owner.line && station.line && *owner.line != *station.line);
}

} // namespace

std::int32_t scale_number_from_caption(const QString& caption) {
    bool ok = false;
    // "Váha 12" leaves "12" and gives 12. A caption of five characters or fewer leaves an empty
    // text, which fails to convert and gives 0.
    const int number = caption.mid(5).trimmed().toInt(&ok);
    return ok ? number : 0;
}

QString reference_for_date(const QDate& date) {
    return date.toString(QStringLiteral("yyyyMMdd"));
}

QString propose_reference(const QDate& date, const reference_owner& station,
                          const std::vector<stored_reference>& stored,
                          const QSet<QString>& weighed_elsewhere) {
    const QString day = reference_for_date(date);
    // A reference in use at another station is held whoever owns it, while a stored one is held
    // only if its owner differs from this station.
    const auto held = [&](const QString& reference) {
        return weighed_elsewhere.contains(reference) ||
               std::any_of(stored.begin(), stored.end(), [&](const stored_reference& s) {
                   return s.reference == reference && held_by_another(s, station);
               });
    };
    // The plain day counts as the first, so suffixes start at 2: with "20260305" and "20260305-2"
    // held, the result is "20260305-3".
    QString candidate = day;
    // Each held reference is one of the list, so a free one is found within its length.
    for (int suffix = 2; held(candidate); ++suffix)
        candidate = day + u'-' + QString::number(suffix);
    return candidate;
}

std::vector<stored_reference> read_day_references(reader_connection& reader, const QDate& date,
                                                  bool keeps_lines, const cancel_flag& cancelled) {
    const QString day = reference_for_date(date);
    // The reference index finds both the day's reference and its suffixed ones.
    const QString sql =
        keeps_lines
            ? QStringLiteral("select h.reference, h.cislo_vahy, h.cislo_produktu, l.Cislo_programu "
                             "from vazeni_hlavicka h left join hlavicka_linky l on l.reference = "
                             "h.reference where h.reference = :den or h.reference like :dalsi")
            : QStringLiteral("select reference, cislo_vahy, cislo_produktu from vazeni_hlavicka "
                             "where reference = :den or reference like :dalsi");
    // The hyphen before the wildcard limits the second condition to suffixed references; the plain
    // day is matched by the first.
    const result_rows rows = reader.read_all(
        sql, {{QStringLiteral("den"), day}, {QStringLiteral("dalsi"), day + QStringLiteral("-%")}},
        cancelled);
    // Engines differ in the case of the names they give back.
    const auto column = [&rows](const char* name) {
        for (qsizetype i = 0; i < rows.names.size(); ++i) {
            if (rows.names[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return static_cast<std::size_t>(i);
        }
        // A name that is not found gives the column count, an index no real column has, which
        // `cell` below turns into a null value. That is how the line comes out when the query did
        // not select it.
        return static_cast<std::size_t>(rows.names.size());
    };
    const std::size_t columns = static_cast<std::size_t>(rows.names.size());
    const std::size_t reference = column("reference");
    const std::size_t scale = column("cislo_vahy");
    const std::size_t product = column("cislo_produktu");
    const std::size_t line = column("Cislo_programu");
    std::vector<stored_reference> found;
    // The cells lie row after row in one list, so `row` is the index of a row's first cell: 8
    // cells in 4 columns give rows at 0 and 4. Without the check for zero columns the step would
    // be 0 and the loop would not advance.
    for (std::size_t row = 0; columns > 0 && row + columns <= rows.cells.size(); row += columns) {
        const auto cell = [&](std::size_t c) {
            return c < columns ? rows.cells[row + c] : QVariant();
        };
        stored_reference stored{.reference = cell(reference).toString(),
                                .owner = {.scale_number = cell(scale).toInt(),
                                          .product_id = cell(product).toInt(),
                                          .line = std::nullopt}};
        // The left join gives null for a session without a line row. Leaving the line unset keeps
        // it apart from a line numbered 0, and held_by_another then skips the comparison of lines.
        if (!cell(line).isNull())
            stored.owner.line = cell(line).toInt();
        found.push_back(stored);
    }
    return found;
}

} // namespace quilm
