// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Stored sessions for the protocols window's tests: header rows and weighing rows written
// through the data module, the way the console writes them.

#include "db/data_modul.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace quilm::test {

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

inline void insert_header(TData_modul& data, const seeded_header& h) {
    command_dataset& insert = data.ulozeni_hmotnosti;
    insert.set_sql(QStringLiteral(
        "INSERT INTO vazeni_hlavicka (reference, cislo_produktu, cislo_vahy, Popis_vahy, Kod_EAN, "
        "vyrobek, Tara, Qn, PZO, Osoba_jmeno, Osoba_prijmeni, smena, Sarze_vyroby, "
        "Velikost_sarze, Max_hod_produkce, datum) VALUES (:reference, 7, :scale, 'Linka 2', :ean, "
        ":product, :tare, :qn, :pzo, :first_name, 'Nováková', 2, :batch, 1200, :max_hourly, "
        ":started)"));
    insert.bind(QStringLiteral("reference"), h.reference);
    insert.bind(QStringLiteral("scale"), h.scale);
    insert.bind(QStringLiteral("ean"), h.ean);
    insert.bind(QStringLiteral("product"), h.product);
    insert.bind(QStringLiteral("tare"), h.tare);
    insert.bind(QStringLiteral("qn"), h.qn);
    insert.bind(QStringLiteral("pzo"), h.pzo);
    insert.bind(QStringLiteral("first_name"), h.first_name);
    insert.bind(QStringLiteral("batch"), h.batch);
    insert.bind(QStringLiteral("max_hourly"), h.max_hourly);
    insert.bind(QStringLiteral("started"), h.started);
    insert.execute();
}

inline void insert_weighing(TData_modul& data, const QString& reference, int type, double netto,
                            const QDateTime& when = QDateTime(QDate(2024, 3, 11), QTime(8, 5)),
                            int regulation = 0, double running_mean = 500) {
    command_dataset& insert = data.ulozeni_hmotnosti;
    insert.set_sql(QStringLiteral(
        "INSERT INTO vazeni (Cislo_vazeni, reference, Typ_vazeni, Netto, Brutto, Datum_cas, "
        "Prumer_vazeni, Odchylka_prumeru, Regulacni_zaznam) VALUES (0, :reference, :type, "
        ":netto, :brutto, :when, :mean, 0, :regulation)"));
    insert.bind(QStringLiteral("reference"), reference);
    insert.bind(QStringLiteral("type"), type);
    insert.bind(QStringLiteral("netto"), netto);
    insert.bind(QStringLiteral("brutto"), netto + 12);
    insert.bind(QStringLiteral("when"), when);
    insert.bind(QStringLiteral("mean"), running_mean);
    insert.bind(QStringLiteral("regulation"), regulation);
    insert.execute();
}

// `count` weighings of one type, the first `defects` of them under Qn - PZO (480 g of 500 g).
inline void insert_sample(TData_modul& data, const QString& reference, int type, int count,
                          int defects, double weight = 500) {
    for (int i = 0; i < count; ++i) {
        insert_weighing(data, reference, type, i < defects ? 480 : weight);
    }
}

// A long session stored in one transaction: `count` continuous weighings of 495 to 505 g, a
// minute apart in groups of twenty.
inline void insert_long_session(TData_modul& data, const QString& reference, int count) {
    QSqlDatabase db = data.database();
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral(
        "INSERT INTO vazeni (Cislo_vazeni, reference, Typ_vazeni, Netto, Brutto, Datum_cas, "
        "Prumer_vazeni, Odchylka_prumeru, Regulacni_zaznam) VALUES (?, ?, 0, ?, ?, ?, 500, 0, "
        "0)"));
    const QDateTime start(QDate(2024, 3, 11), QTime(6, 0));
    for (int i = 0; i < count; ++i) {
        const double net = 495 + i % 11;
        insert.addBindValue(i);
        insert.addBindValue(reference);
        insert.addBindValue(net);
        insert.addBindValue(net + 12);
        insert.addBindValue(
            start.addSecs(i / 20 * 60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
        insert.exec();
    }
    db.commit();
}

} // namespace quilm::test
