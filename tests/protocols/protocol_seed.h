// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Stored sessions for the protocols window's tests: header rows and weighing rows written
// through the data module with their seals, the way the console writes them.

#include "db/data_modul.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace quilm::test {

// Describes a session that fits the first plan, so a test names just the fields it is about.
// Callers use designated initializers, which must follow the order of declaration: moving a field
// breaks them. first_name is a QVariant so that a test can store NULL in its column with
// QVariant().
struct seeded_header {
    QString reference;
    QString product = QStringLiteral("Mouka hladká 1 kg");
    QString ean = QStringLiteral("8590001000011");
    QString batch = QStringLiteral("S-01");
    std::int32_t max_hourly = 300; // the first acceptance plan
    std::int32_t scale = 4;
    double qn = 500;
    double tare = 12;
    double pzo = 15;
    QDateTime started{QDate(2024, 3, 11), QTime(8, 0)};
    QVariant first_name = QStringLiteral("Jana");
};

// Rows and their seals go in one write, as the console stores them; unsealed while the data
// module has not started sealing.
inline void insert_sealed(TData_modul& data, const QString& table, record_kind kind,
                          const bound_values& row) {
    // One list of pairs gives the columns, the placeholders and later the bound values, so the
    // three cannot get out of step: "Qn" becomes the column Qn and the placeholder :Qn. Values are
    // bound and not put into the text, which lets a reference such as O'Neil 5 through.
    QStringList columns;
    QStringList placeholders;
    for (const auto& [column, value] : row) {
        columns << column;
        placeholders << u':' + column;
    }
    // Opened before the insert and committed after the seal, so that row and seal belong to the
    // same write.
    sealed_write write(data.seals());
    // This is the data module's own dataset: the statement it held before is replaced.
    command_dataset& insert = data.ulozeni_hmotnosti;
    insert.set_sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table, columns.join(u','), placeholders.join(u',')));
    for (const auto& [column, value] : row) {
        insert.bind(column, value);
    }
    insert.execute();
    // The seal is made from the same values that were bound above; a later change in the table no
    // longer agrees with it.
    write.seal(kind, row);
    write.commit();
}

// Columns without a field in seeded_header get the same value in every session, such as shift 2
// and batch size 1200.
inline void insert_header(TData_modul& data, const seeded_header& h) {
    insert_sealed(data, QStringLiteral("vazeni_hlavicka"), record_kind::header,
                  {
                      {QStringLiteral("reference"), h.reference},
                      {QStringLiteral("cislo_produktu"), 7},
                      {QStringLiteral("cislo_vahy"), h.scale},
                      {QStringLiteral("Popis_vahy"), QStringLiteral("Linka 2")},
                      {QStringLiteral("Kod_EAN"), h.ean},
                      {QStringLiteral("vyrobek"), h.product},
                      {QStringLiteral("Tara"), h.tare},
                      {QStringLiteral("Qn"), h.qn},
                      {QStringLiteral("PZO"), h.pzo},
                      {QStringLiteral("Osoba_jmeno"), h.first_name},
                      {QStringLiteral("Osoba_prijmeni"), QStringLiteral("Nováková")},
                      {QStringLiteral("smena"), 2},
                      {QStringLiteral("Sarze_vyroby"), h.batch},
                      {QStringLiteral("Velikost_sarze"), 1200},
                      {QStringLiteral("Max_hod_produkce"), h.max_hourly},
                      {QStringLiteral("datum"), h.started},
                  });
}

// Cislo_vazeni is 0 in every row, which is why a changed weighing is reported as "vážení č. 0".
// Brutto adds the default tare of 12 g whatever tare the header has. The running mean is stored as
// given, not calculated.
inline void insert_weighing(TData_modul& data, const QString& reference, int type, double netto,
                            const QDateTime& when = QDateTime(QDate(2024, 3, 11), QTime(8, 5)),
                            int regulation = 0, double running_mean = 500) {
    insert_sealed(data, QStringLiteral("vazeni"), record_kind::weighing,
                  {
                      {QStringLiteral("Cislo_vazeni"), 0},
                      {QStringLiteral("reference"), reference},
                      {QStringLiteral("Typ_vazeni"), type},
                      {QStringLiteral("Netto"), netto},
                      {QStringLiteral("Brutto"), netto + 12},
                      {QStringLiteral("Datum_cas"), when},
                      {QStringLiteral("Prumer_vazeni"), running_mean},
                      {QStringLiteral("Odchylka_prumeru"), 0},
                      {QStringLiteral("Regulacni_zaznam"), regulation},
                  });
}

// `count` weighings of one type, the first `defects` of them under Qn - PZO (480 g of 500 g).
inline void insert_sample(TData_modul& data, const QString& reference, int type, int count,
                          int defects, double weight = 500) {
    for (int i = 0; i < count; ++i) {
        // With the default header the limit is 500 - 15 = 485 g, so 480 g counts as a defect. A
        // count of 0 stores nothing.
        insert_weighing(data, reference, type, i < defects ? 480 : weight);
    }
}

// A long session stored in one transaction: `count` continuous weighings of 495 to 505 g, a
// minute apart in groups of twenty.
inline void insert_long_session(TData_modul& data, const QString& reference, int count) {
    // One transaction and one prepared statement keep hundreds of thousands of inserts fast. These
    // rows get no seals, unlike those of insert_weighing.
    QSqlDatabase db = data.database();
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral(
        "INSERT INTO vazeni (Cislo_vazeni, reference, Typ_vazeni, Netto, Brutto, Datum_cas, "
        "Prumer_vazeni, Odchylka_prumeru, Regulacni_zaznam) VALUES (?, ?, 0, ?, ?, ?, 500, 0, "
        "0)"));
    const QDateTime start(QDate(2024, 3, 11), QTime(6, 0));
    for (int i = 0; i < count; ++i) {
        // The remainder runs from 0 to 10, so eleven rows in turn weigh 495 to 505 g and average
        // 500 g.
        const double net = 495 + i % 11;
        // The values are positional and must follow the order of the question marks in the
        // statement.
        insert.addBindValue(i);
        insert.addBindValue(reference);
        insert.addBindValue(net);
        insert.addBindValue(net + 12);
        // The division is in whole numbers: rows 0 to 19 get 06:00:00, rows 20 to 39 get 06:01:00.
        insert.addBindValue(
            start.addSecs(i / 20 * 60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
        insert.exec();
    }
    db.commit();
}

} // namespace quilm::test
