// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/data_modul.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace quilm::test {

constexpr std::int32_t test_program = 3;

// A fresh SQLite database in its own temporary folder for every test.
class database_test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        location.name = folder.filePath(QStringLiteral("quilm.db"));
        data = std::make_unique<TData_modul>(location, test_program);
    }

    // Stores one weighing the way the station logic does.
    void store_weighing(const QString& reference, int number, int type, double netto,
                        const QDateTime& when = QDateTime::currentDateTime()) {
        command_dataset& insert = data->ulozeni_hmotnosti;
        insert.set_sql(QStringLiteral(
            "INSERT INTO vazeni (Cislo_vazeni, reference, Typ_vazeni, Netto, Brutto, Datum_cas, "
            "Prumer_vazeni, Odchylka_prumeru, Regulacni_zaznam) VALUES (:cislo, :reference, "
            ":typ, :netto, :brutto, :datum, :prumer, :odchylka, :regulace)"));
        insert.bind(QStringLiteral("cislo"), number);
        insert.bind(QStringLiteral("reference"), reference);
        insert.bind(QStringLiteral("typ"), type);
        insert.bind(QStringLiteral("netto"), netto);
        insert.bind(QStringLiteral("brutto"), netto + 12.0);
        insert.bind(QStringLiteral("datum"), when);
        insert.bind(QStringLiteral("prumer"), 500.0);
        insert.bind(QStringLiteral("odchylka"), 0.0);
        insert.bind(QStringLiteral("regulace"), 0);
        ASSERT_EQ(insert.execute(), 1);
    }

    // The Netto values of a reference's rows in the order the data module returns them.
    std::vector<double> netto_of(const QString& reference) {
        query_dataset& q = data->Dotazy_vypoctu_vazeni;
        q.set_sql(QStringLiteral("SELECT * FROM vazeni WHERE reference=:reference") +
                  data->insertion_order());
        q.bind(QStringLiteral("reference"), reference);
        q.open();
        std::vector<double> values;
        const int netto = q.column(QStringLiteral("netto"));
        for (q.first(); !q.eof(); q.next()) {
            values.push_back(q.value(netto).toDouble());
        }
        return values;
    }

    QTemporaryDir folder;
    database_location location;
    std::unique_ptr<TData_modul> data;
};

} // namespace quilm::test
