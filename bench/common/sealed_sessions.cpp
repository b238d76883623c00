// SPDX-License-Identifier: GPL-3.0-or-later
#include "sealed_sessions.h"

#include "db/seal_text.h"

#include <QSqlQuery>
#include <QStringList>

namespace quilm::bench {
namespace {

// Reads a stored session back and writes a chain of seals for it into pecete. column_list builds
// the SELECT list and values_of reads the results by the same positions, so both must be given the
// same columns. seal_stored_session passes the header and then each weighing through one lambda,
// which carries the last seal and the next place along, so the order of the calls is the order of
// the chain.
template <typename Columns>
QString column_list(const Columns& columns) {
    QStringList names;
    for (const sealed_column& column : columns) {
        names << QString::fromLatin1(column.name);
    }
    return names.join(u',');
}

template <typename Columns>
bound_values values_of(const QSqlQuery& row, const Columns& columns) {
    bound_values values;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        values.emplace_back(QString::fromLatin1(columns[c].name), row.value(static_cast<int>(c)));
    }
    return values;
}

} // namespace

void seal_stored_session(TData_modul& data, const seal_key& key, const QString& reference) {
    data.start_sealing(key);
    QSqlDatabase db = data.database();
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO pecete (druh, reference, Typ_vazeni, "
                                  "Cislo_vazeni, poradi, pecet) VALUES (?, ?, ?, ?, ?, ?)"));
    QByteArray previous;
    qlonglong place = 0;
    const auto add = [&](record_kind kind, const bound_values& row, const QVariant& type,
                         const QVariant& number) {
        // The seal takes in the one before it, so a row sealed out of order would change every
        // later seal. The chain uses the raw bytes; only the stored copy is hex.
        previous = seal_of(key, sealed_row_text(kind, row), previous);
        insert.addBindValue(static_cast<int>(kind));
        insert.addBindValue(reference);
        insert.addBindValue(type);
        insert.addBindValue(number);
        insert.addBindValue(place++);
        insert.addBindValue(QString::fromLatin1(previous.toHex()));
        insert.exec();
    };
    QSqlQuery header(db);
    header.prepare(QStringLiteral("SELECT %1 FROM vazeni_hlavicka WHERE reference = ?")
                       .arg(column_list(header_columns)));
    header.addBindValue(reference);
    header.exec();
    // Without a header the first weighing takes place 0 and starts the chain from the empty seal.
    if (header.next()) {
        add(record_kind::header, values_of(header, header_columns), QVariant(), QVariant());
    }
    QSqlQuery rows(db);
    // Rows are read once in order, so Qt need not cache a long session's results.
    rows.setForwardOnly(true);
    rows.prepare(data.stored_rows(column_list(weighing_columns), QStringLiteral("reference = ?")));
    rows.addBindValue(reference);
    rows.exec();
    while (rows.next()) {
        // Positions 2 and 0 rely on weighing_columns keeping the type third and the number first.
        add(record_kind::weighing, values_of(rows, weighing_columns), rows.value(2), rows.value(0));
    }
    db.commit();
}

} // namespace quilm::bench
