// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Session headers and weighings stored the way the program stores them: each row with its seal
// in one write through the data module (sealed when the data module has started sealing).

#include "db/data_modul.h"
#include "db/seals.h"

#include <QDateTime>
#include <QString>

namespace quilm::test {

inline QDateTime this_minute() {
    const QDateTime now = QDateTime::currentDateTime();
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()));
}

// A session header stored the way the program stores it: the row and its seal in one write.
inline void store_sealed_header(TData_modul& data, const QString& reference, const QDateTime& when,
                                double qn = 500) {
    const bound_values header{
        {QStringLiteral("reference"), reference},
        {QStringLiteral("cislo_produktu"), 7},
        {QStringLiteral("cislo_vahy"), 2},
        {QStringLiteral("Popis_vahy"), QStringLiteral("Váha u balicky")},
        {QStringLiteral("Kod_EAN"), QStringLiteral("8594001234567")},
        {QStringLiteral("vyrobek"), QStringLiteral("Cukr krupice 500 g")},
        {QStringLiteral("Tara"), 12.5},
        {QStringLiteral("Qn"), qn},
        {QStringLiteral("PZO"), 15.0},
        {QStringLiteral("Osoba_jmeno"), QStringLiteral("Jana")},
        {QStringLiteral("Osoba_prijmeni"), QStringLiteral("Nováková")},
        {QStringLiteral("smena"), 1},
        {QStringLiteral("Sarze_vyroby"), QString()},
        {QStringLiteral("Velikost_sarze"), 1000},
        {QStringLiteral("Max_hod_produkce"), 500},
        {QStringLiteral("datum"), when},
    };
    sealed_write write(data.seals());
    query_dataset& insert = data.Obecne_dotazy;
    insert.set_sql(QStringLiteral(
        "INSERT INTO vazeni_hlavicka (reference, cislo_produktu, cislo_vahy, Popis_vahy, "
        "Kod_EAN, vyrobek, Tara, Qn, PZO, Osoba_jmeno, Osoba_prijmeni, smena, Sarze_vyroby, "
        "Velikost_sarze, Max_hod_produkce, datum) VALUES (:reference, :cislo_produktu, "
        ":cislo_vahy, :Popis_vahy, :Kod_EAN, :vyrobek, :Tara, :Qn, :PZO, :Osoba_jmeno, "
        ":Osoba_prijmeni, :smena, :Sarze_vyroby, :Velikost_sarze, :Max_hod_produkce, :datum)"));
    for (const auto& [column, value] : header) {
        insert.bind(column, value);
    }
    insert.open();
    write.seal(record_kind::header, header);
    write.commit();
}

// A weighing stored the way the program stores it.
inline void store_sealed_weighing(TData_modul& data, const QString& reference, int type, int number,
                                  double netto, const QDateTime& when = this_minute()) {
    const bound_values row{
        {QStringLiteral("Cislo_vazeni"), number}, {QStringLiteral("reference"), reference},
        {QStringLiteral("Typ_vazeni"), type},     {QStringLiteral("Netto"), netto},
        {QStringLiteral("Brutto"), netto + 12.5}, {QStringLiteral("Datum_cas"), when},
        {QStringLiteral("Prumer_vazeni"), 500.0}, {QStringLiteral("Odchylka_prumeru"), -0.0},
        {QStringLiteral("Regulacni_zaznam"), 0},
    };
    sealed_write write(data.seals());
    command_dataset& insert = data.ulozeni_hmotnosti;
    insert.set_sql(QStringLiteral(
        "INSERT INTO vazeni (Cislo_vazeni, reference, Typ_vazeni, Netto, Brutto, Datum_cas, "
        "Prumer_vazeni, Odchylka_prumeru, Regulacni_zaznam) VALUES (:Cislo_vazeni, :reference, "
        ":Typ_vazeni, :Netto, :Brutto, :Datum_cas, :Prumer_vazeni, :Odchylka_prumeru, "
        ":Regulacni_zaznam)"));
    for (const auto& [column, value] : row) {
        insert.bind(column, value);
    }
    insert.execute();
    write.seal(record_kind::weighing, row);
    write.commit();
}

// A session as the stations store it: its header, eight continuous weighings and two of the
// first acceptance sample among them.
inline void store_sealed_session(TData_modul& data, const QString& reference) {
    store_sealed_header(data, reference, QDateTime::currentDateTime());
    int continuous = 0;
    for (int i = 0; i < 10; ++i) {
        const bool sample = i == 4 || i == 6;
        store_sealed_weighing(data, reference, sample ? 1 : 0, sample ? i / 5 : continuous++,
                              495.25 + i);
    }
}

} // namespace quilm::test
