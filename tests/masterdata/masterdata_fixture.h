// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/data_modul.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>
#include <memory>

namespace quilm::test {

// A fresh SQLite database in its own temporary folder, reached through the data module, with a
// few rows in the master-data and settings tables.
class test_database {
public:
    test_database() {
        QVERIFY(folder_.isValid());
        database_location where;
        where.name = folder_.filePath(QStringLiteral("quilm.db"));
        data = std::make_unique<TData_modul>(where, 3);
        for (const auto& [ean, name, qn] : {std::tuple{"859001", "Sýr", 100.0},
                                            {"859002", "Máslo", 250.0},
                                            {"859003", "Tvaroh", 500.0}}) {
            run(QStringLiteral("INSERT INTO vyrobky (Kod_EAN, nazev, Qn, Odchylka_PZO, Tara) "
                               "VALUES ('%1', '%2', %3, 4.5, 12)")
                    .arg(QLatin1String(ean), QString::fromUtf8(name))
                    .arg(qn));
        }
        for (const auto& [id, surname] : {std::pair{1, "Novák"}, {2, "Svoboda"}, {3, "Dvořák"}}) {
            run(QStringLiteral("INSERT INTO osoby (ID, Jmeno, Prijmeni, Funkce) "
                               "VALUES (%1, 'Jan', '%2', 'balič')")
                    .arg(id)
                    .arg(QString::fromUtf8(surname)));
        }
        for (int scale = 1; scale <= 2; ++scale) {
            run(QStringLiteral("INSERT INTO Vahy_nastaveni (Cislo_programu, Vaha_ID_CAN, "
                               "Vaha_cislo, Vaha_popis, Tolerance_nuly, Povoleni_vahy) "
                               "VALUES (3, %1, %1, 'Linka', 0.5, 1)")
                    .arg(scale));
        }
        // The windows open their tables when they are shown.
        data->tabulka_vyrobky.close();
        data->tabulka_pracovnici.close();
    }

    // A statement of the test's own, not through the windows.
    void run(const QString& sql) { data->Obecne_dotazy.open(sql); }

    // What another reader of the table sees: only what was written to it.
    int stored_rows(const QString& table) {
        data->Obecne_dotazy.open(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table);
        data->Obecne_dotazy.first();
        return data->Obecne_dotazy.value(QStringLiteral("n")).toInt();
    }

    // One stored value and its storage class ("real", "integer", "text", "null").
    std::pair<QVariant, QString> stored(const QString& table, const QString& column,
                                        const QString& where) {
        data->Obecne_dotazy.open(QStringLiteral("SELECT %1 AS v, typeof(%1) AS t FROM %2 WHERE %3")
                                     .arg(column, table, where));
        if (data->Obecne_dotazy.record_count() != 1) {
            return {QVariant(), QStringLiteral("missing")};
        }
        data->Obecne_dotazy.first();
        return {data->Obecne_dotazy.value(QStringLiteral("v")),
                data->Obecne_dotazy.value(QStringLiteral("t")).toString()};
    }

    // The text of the event log's latest change of data.
    QString last_data_change() {
        data->Obecne_dotazy.open(QStringLiteral(
            "SELECT Text FROM udalosti WHERE Druh = 'data_change' ORDER BY Poradi DESC"));
        if (data->Obecne_dotazy.record_count() == 0) {
            return {};
        }
        data->Obecne_dotazy.first();
        return data->Obecne_dotazy.value(0).toString();
    }

    std::unique_ptr<TData_modul> data;

private:
    QTemporaryDir folder_;
};

// Types into an edit field the way an operator does: all of its text replaced.
inline void type_into(QLineEdit* edit, const QString& text) {
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // One key event per character with its text, as a keyboard layout sends Czech letters.
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(edit, &press);
    }
}

} // namespace quilm::test
