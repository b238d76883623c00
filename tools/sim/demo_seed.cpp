// SPDX-License-Identifier: GPL-3.0-or-later
// quilm-demo-seed INI_FOLDER PORT: fills the database of a demo working folder (created by the
// data module with the program's own tables) with four scales, a few products and workers, and
// points the adapter port at PORT. Tables that already hold rows keep them, so a demo folder
// keeps its data from run to run; the port is set every time.
#include "db/data_modul.h"

#include <QCoreApplication>
#include <QDir>
#include <array>
#include <iostream>

namespace {

using quilm::TData_modul;

constexpr int demo_program = 1;

struct product {
    const char* ean;
    const char* name;
    double qn;
    double pzo; // the tolerable negative error the products window computes for qn
    double tare;
};

// The simulator's demo terminals weigh these on scales 1 to 4, in this order.
constexpr std::array products{
    product{"8594001000016", "Cukr krupice 500 g", 500, 15, 8},
    product{"8594001000023", "Mouka hladká 1 kg", 1000, 15, 12},
    product{"8594001000030", "Rýže dlouhozrnná 250 g", 250, 9, 6},
    product{"8594001000047", "Káva mletá 125 g", 125, 5.625, 5},
    product{"8594001000054", "Čaj sypaný 50 g", 50, 4.5, 4},
    product{"8594001000061", "Sůl jodidovaná 2 kg", 2000, 30, 15},
};

struct worker {
    int id;
    const char* first_name;
    const char* surname;
    const char* job;
};

constexpr std::array workers{
    worker{101, "Jana", "Nováková", "Operátorka"},
    worker{102, "Petr", "Svoboda", "Operátor"},
    worker{103, "Marie", "Dvořáková", "Kontrola kvality"},
    worker{104, "Tomáš", "Černý", "Mistr linky"},
};

bool is_empty(TData_modul& data, const QString& table) {
    data.Obecne_dotazy.open(QStringLiteral("select count(*) as n from ") + table);
    data.Obecne_dotazy.first();
    return data.Obecne_dotazy.value(0).toInt() == 0;
}

void run(TData_modul& data, const QString& statement,
         std::initializer_list<std::pair<const char*, QVariant>> values) {
    data.Obecne_dotazy.close();
    data.Obecne_dotazy.set_sql(statement);
    for (const auto& [name, value] : values) {
        data.Obecne_dotazy.bind(QString::fromLatin1(name), value);
    }
    data.Obecne_dotazy.open();
}

void seed_scales(TData_modul& data) {
    for (int scale = 1; scale <= 4; ++scale) {
        run(data,
            QStringLiteral(
                "insert into Vahy_nastaveni (Cislo_programu, Vaha_ID_CAN, Vaha_cislo, Vaha_popis, "
                "Tolerance_nuly, Tolerance_pod_PZO, Tolerance_nad_Qn, Povoleni_vahy, "
                "Hodnota_nuly, Max_hod_produkce, Cislo_klavesy_navazky, Cislo_klavesy_pridat, "
                "Cislo_klavesy_ubrat, navazky_cekat_potvrzeni) values (:program, :node, "
                ":scale, :description, 2, 40, 80, :enabled, 0, 1200, 1, 2, 3, :confirm)"),
            {{"program", demo_program},
             {"node", scale},
             {"scale", scale},
             {"description", QStringLiteral("Linka 1, váha %1").arg(scale)},
             {"enabled", true},
             // The fourth scale stores acceptance weighings only after the operator confirms.
             {"confirm", scale == 4}});
    }
}

void seed_products(TData_modul& data) {
    for (const product& p : products) {
        run(data,
            QStringLiteral("insert into vyrobky (Kod_EAN, nazev, Qn, Odchylka_PZO, Tara) values "
                           "(:ean, :name, :qn, :pzo, :tare)"),
            {{"ean", QString::fromUtf8(p.ean)},
             {"name", QString::fromUtf8(p.name)},
             {"qn", p.qn},
             {"pzo", p.pzo},
             {"tare", p.tare}});
    }
}

void seed_workers(TData_modul& data) {
    for (const worker& w : workers) {
        run(data,
            QStringLiteral("insert into osoby (ID, Jmeno, Prijmeni, Funkce) values (:id, :first, "
                           ":surname, :job)"),
            {{"id", w.id},
             {"first", QString::fromUtf8(w.first_name)},
             {"surname", QString::fromUtf8(w.surname)},
             {"job", QString::fromUtf8(w.job)}});
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: quilm-demo-seed INI_FOLDER PORT\n";
        return 2;
    }
    try {
        const QString ini_folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + '/';
        TData_modul data(quilm::read_database_location(ini_folder), demo_program);
        run(data,
            QStringLiteral("update Program_nastaveni set COM_Port=:port where Cislo_programu=") +
                QString::number(demo_program),
            {{"port", QString::fromLocal8Bit(argv[2])}});
        if (is_empty(data, QStringLiteral("Vahy_nastaveni"))) {
            seed_scales(data);
        }
        if (is_empty(data, QStringLiteral("vyrobky"))) {
            seed_products(data);
        }
        if (is_empty(data, QStringLiteral("osoby"))) {
            seed_workers(data);
        }
    } catch (const std::exception& e) {
        std::cerr << "quilm-demo-seed: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
