// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "test_database.h"

#include "db/data_modul.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace quilm::test {

constexpr std::int32_t test_program = 3;

// A fresh database with a data module open on it for every test.
template <typename Base>
class database_fixture : public Base {
protected:
    void open(test_engine engine) {
        if (const QString why = engine_unavailable(engine); !why.isEmpty()) {
            GTEST_SKIP() << why.toStdString();
        }
        database.emplace(engine, test_program);
        data = std::make_unique<TData_modul>(database->location(), test_program);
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
    std::vector<double> netto_of(const QString& reference) { return netto_of(*data, reference); }

    static std::vector<double> netto_of(TData_modul& data, const QString& reference) {
        query_dataset& q = data.Dotazy_vypoctu_vazeni;
        q.set_sql(data.stored_rows(QStringLiteral("*"), QStringLiteral("reference=:reference")));
        q.bind(QStringLiteral("reference"), reference);
        q.open();
        std::vector<double> values;
        const int netto = q.column(QStringLiteral("netto"));
        for (q.first(); !q.eof(); q.next()) {
            values.push_back(q.value(netto).toDouble());
        }
        return values;
    }

    test_engine engine() const { return database->engine(); }

    // Declared first: the data module closes its connection before the database goes.
    std::optional<test_database> database;
    std::unique_ptr<TData_modul> data;
};

// The same cases on every engine.
class database_test : public database_fixture<::testing::TestWithParam<test_engine>> {
protected:
    void SetUp() override { open(GetParam()); }
};

// Cases of one engine's own behaviour.
class sqlite_test : public database_fixture<::testing::Test> {
protected:
    void SetUp() override { open(test_engine::sqlite); }
};

class postgres_test : public database_fixture<::testing::Test> {
protected:
    void SetUp() override { open(test_engine::postgres); }
};

inline std::string engine_test_name(const ::testing::TestParamInfo<test_engine>& info) {
    return engine_name(info.param);
}

} // namespace quilm::test

// Runs the TEST_P cases of a fixture derived from database_test on every engine.
#define QUILM_ON_EVERY_ENGINE(fixture)                                                             \
    INSTANTIATE_TEST_SUITE_P(engines, fixture, ::testing::ValuesIn(::quilm::test::all_engines),    \
                             ::quilm::test::engine_test_name)
