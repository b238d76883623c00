// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/operator_statement.h"

#include "db/query_result.h"
#include "db/row_change.h"

#include <QCoreApplication>
#include <QHash>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    // Finds out which rows of a table differ between two readings and puts them into words for the
    // operator. table_difference turns each row into a text key, counts equal keys and keeps the
    // rows without a partner on the other side; changed_table_text then prints both lists. The two
    // refusal functions only build messages; nothing here runs a statement.
    Q_DECLARE_TR_FUNCTIONS(operator_statement)
};

QVariantList row_of(const query_result& result, int row) {
    QVariantList values;
    values.reserve(result.columns());
    for (int c = 0; c < result.columns(); ++c) {
        values.append(result.cell(row, c));
    }
    return values;
}

// A row as a key for counting equal rows: every value with its type, so that 1 and '1' differ.
QString row_key(const QVariantList& row) {
    QString key;
    for (const QVariant& value : row) {
        // The marker for null stands where the type number would, so a null and an empty text give
        // different keys.
        key += value.isNull() ? QStringLiteral("\x01") : QString::number(value.typeId());
        key += u'\x02';
        key += value.toString();
        key += u'\x03';
    }
    return key;
}

// The rows of `of` that `other` does not hold as often, in the order of `of`.
std::vector<QVariantList> rows_missing_from(const query_result& of, const query_result& other) {
    QHash<QString, int> left;
    for (int r = 0; r < other.rows(); ++r) {
        ++left[row_key(row_of(other, r))];
    }
    std::vector<QVariantList> missing;
    for (int r = 0; r < of.rows(); ++r) {
        QVariantList row = row_of(of, r);
        // Each match uses up one equal row of the other reading, so duplicates are compared by
        // number: with A, A before and A after, the first A is paired and the second is reported
        // as missing. A key not seen before starts at 0 and is reported at once.
        int& count = left[row_key(row)];
        if (count > 0) {
            --count;
        } else {
            missing.push_back(std::move(row));
        }
    }
    return missing;
}

QString rows_text(const QStringList& columns, const std::vector<QVariantList>& rows) {
    if (rows.empty()) {
        return context::tr("žádný řádek");
    }
    QStringList texts;
    for (const QVariantList& row : rows) {
        QStringList values;
        for (int c = 0; c < row.size() && c < columns.size(); ++c) {
            values << QStringLiteral("%1: %2").arg(columns[c], logged_value(row[c]));
        }
        texts << u'{' + values.join(QStringLiteral(", ")) + u'}';
    }
    return texts.join(QStringLiteral(", "));
}

} // namespace

QString changed_table_text(const changed_table& change) {
    // All three texts go into one arg call, so a "%1" inside a logged value is not taken for a
    // placeholder.
    return context::tr("%1 před: %2; po: %3")
        .arg(change.table, rows_text(change.columns, change.before),
             rows_text(change.columns, change.after));
}

std::optional<changed_table> table_difference(const QString& table, const query_result& before,
                                              const query_result& after) {
    // A reading without columns has no names to give, so the other one supplies them. A row
    // changed from 1 to 2 gives 1 in before and 2 in after.
    changed_table change{.table = table,
                         .columns = after.columns() > 0 ? after.names() : before.names(),
                         .before = rows_missing_from(before, after),
                         .after = rows_missing_from(after, before)};
    if (change.before.empty() && change.after.empty()) {
        return std::nullopt;
    }
    return change;
}

QString record_table_refusal(const QString& table) {
    return context::tr("Dotaz odmítnut: tabulku %1 nelze z této stránky měnit. Uložená vážení, "
                       "hlavičky relací, pečetě a události zapisuje jen stanice; nic nebylo "
                       "provedeno.")
        .arg(table);
}

QString empty_statement_refusal() {
    return context::tr(
        "Dotaz neobsahuje žádný příkaz (jen mezery nebo poznámky); nic nebylo provedeno.");
}

} // namespace quilm
