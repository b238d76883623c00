// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

namespace quilm::schema {

// The side table that names the program (line) which started each session, so that lines
// sharing one database keep their references apart while vazeni_hlavicka keeps its columns. Its
// row is written in the same transaction as the session's header; a header without one (from a
// database made before the table existed) belongs to the line that reads it. One line per
// reference: of two lines starting the same new reference at once, the second fails.
inline constexpr const char* session_lines_table = "hlavicka_linky";

// The six tables of a new database and the side table of session lines. Types are plain SQL
// that SQLite and PostgreSQL both read; the engine puts its own auto-increment key definition in
// place of %1. The column order of vazeni is fixed: its insert may supply the nine values by
// position.
inline constexpr std::array tables{
    R"sql(CREATE TABLE vazeni (
    Cislo_vazeni INTEGER,
    reference TEXT,
    Typ_vazeni INTEGER,
    Netto DOUBLE PRECISION,
    Brutto DOUBLE PRECISION,
    Datum_cas TIMESTAMP,
    Prumer_vazeni DOUBLE PRECISION,
    Odchylka_prumeru DOUBLE PRECISION,
    Regulacni_zaznam INTEGER
))sql",
    // A session's rows in the order they were stored: the reference alone, so that equal references
    // stay in row order and reading a session needs no sort.
    R"sql(CREATE INDEX vazeni_reference ON vazeni (reference))sql",
    // Everything the statistics rebuild sums up per net weight, so that it never visits the
    // table's rows.
    R"sql(CREATE INDEX vazeni_session_totals ON vazeni (reference, Typ_vazeni, Netto))sql",
    R"sql(CREATE TABLE vazeni_hlavicka (
    reference TEXT,
    cislo_produktu INTEGER,
    cislo_vahy INTEGER,
    Popis_vahy TEXT,
    Kod_EAN TEXT,
    vyrobek TEXT,
    Tara DOUBLE PRECISION,
    Qn DOUBLE PRECISION,
    PZO DOUBLE PRECISION,
    Osoba_jmeno TEXT,
    Osoba_prijmeni TEXT,
    smena INTEGER,
    Sarze_vyroby TEXT,
    Velikost_sarze INTEGER,
    Max_hod_produkce INTEGER,
    datum TIMESTAMP
))sql",
    R"sql(CREATE INDEX vazeni_hlavicka_reference ON vazeni_hlavicka (reference))sql",
    R"sql(CREATE TABLE hlavicka_linky (
    reference TEXT PRIMARY KEY,
    Cislo_programu INTEGER
))sql",
    R"sql(CREATE TABLE vyrobky (
    Cislo_zaznamu %1,
    Kod_EAN TEXT,
    nazev TEXT,
    Qn DOUBLE PRECISION,
    Odchylka_PZO DOUBLE PRECISION,
    Tara DOUBLE PRECISION
))sql",
    R"sql(CREATE TABLE osoby (
    ID INTEGER,
    Jmeno TEXT,
    Prijmeni TEXT,
    Funkce TEXT
))sql",
    R"sql(CREATE TABLE Program_nastaveni (
    Cislo_programu INTEGER,
    COM_Port TEXT,
    Pip_pauza_AL1 INTEGER,
    Pip_impulz_AL1 INTEGER,
    Pip_pocet_AL1 INTEGER,
    Pip_pauza_AL2 INTEGER,
    Pip_impulz_AL2 INTEGER,
    Pip_pocet_AL2 INTEGER,
    Pip_pauza_AL3 INTEGER,
    Pip_impulz_AL3 INTEGER,
    Pip_pocet_AL3 INTEGER,
    Pip_pauza_OK INTEGER,
    Pip_impulz_OK INTEGER,
    Pip_pocet_OK INTEGER,
    Cesta_Ulozeni_XLS TEXT,
    Cesta_ulozeni_BMP TEXT,
    Cesta_ulozeni_zalohy_DB TEXT,
    Cesta_ulozeni_DB TEXT
))sql",
    R"sql(CREATE TABLE Vahy_nastaveni (
    Cislo_programu INTEGER,
    Vaha_ID_CAN INTEGER,
    Vaha_cislo INTEGER,
    Vaha_popis TEXT,
    Tolerance_nuly DOUBLE PRECISION,
    Tolerance_pod_PZO DOUBLE PRECISION,
    Tolerance_nad_Qn DOUBLE PRECISION,
    Povoleni_vahy BOOLEAN,
    Hodnota_nuly DOUBLE PRECISION,
    Max_hod_produkce INTEGER,
    Cislo_klavesy_navazky INTEGER,
    Cislo_klavesy_pridat INTEGER,
    Cislo_klavesy_ubrat INTEGER,
    navazky_cekat_potvrzeni BOOLEAN
))sql",
};

// The tables of the records' seals and of the event log. A new database gets them with the six
// tables; an older one gets them when it is first opened. The engine puts its own clause that
// stores a table's rows in the order of its primary key in place of %1 (SQLite: WITHOUT ROWID),
// so that the seals of one session, or the events of one program, are read as one run.
//
// pecete: one seal per stored weighing (druh 1) and session header (druh 0), chained per
// reference in the order of poradi, which is also the order in which the rows were stored; the
// row is named by Typ_vazeni and Cislo_vazeni (null for a header). druh 2, under the empty
// reference, marks the moment (cas) the database's records began to be sealed under a key, so
// that sessions stored before it are told apart from sessions whose seals are gone. druh 4 closes
// a session's chain at its STOP (the number of its weighings in Cislo_vazeni); druh 5 lists,
// under a negative poradi, each session stored before sealing began (a mark sealed as written
// with that list says it is there). pecet is the HMAC-SHA-256 in hexadecimal.
//
// udalosti: the event log of each program (line), every event sealed in its own row and chained
// per program in the order of Poradi.
inline constexpr std::array seal_tables{
    R"sql(CREATE TABLE pecete (
    druh INTEGER,
    reference TEXT NOT NULL,
    Typ_vazeni INTEGER,
    Cislo_vazeni INTEGER,
    poradi INTEGER NOT NULL,
    cas TIMESTAMP,
    pecet TEXT,
    PRIMARY KEY (reference, poradi)
)%1)sql",
    R"sql(CREATE TABLE udalosti (
    Poradi INTEGER NOT NULL,
    Cas TIMESTAMP,
    Cislo_programu INTEGER NOT NULL,
    Druh TEXT,
    Text TEXT,
    Pecet TEXT,
    PRIMARY KEY (Cislo_programu, Poradi)
)%1)sql",
};

// The program row of a new database, so that the first start finds its settings: the adapter
// port, audible beeper patterns, and every folder pointing next to the database file.
inline constexpr const char* insert_program_row = R"sql(INSERT INTO Program_nastaveni (
    Cislo_programu, COM_Port,
    Pip_pauza_AL1, Pip_impulz_AL1, Pip_pocet_AL1,
    Pip_pauza_AL2, Pip_impulz_AL2, Pip_pocet_AL2,
    Pip_pauza_AL3, Pip_impulz_AL3, Pip_pocet_AL3,
    Pip_pauza_OK, Pip_impulz_OK, Pip_pocet_OK,
    Cesta_Ulozeni_XLS, Cesta_ulozeni_BMP, Cesta_ulozeni_zalohy_DB, Cesta_ulozeni_DB)
VALUES (:program, :port,
    200, 200, 1,
    200, 200, 2,
    200, 200, 3,
    300, 100, 2,
    :xls_folder, :bmp_folder, :backup_folder, :database_file))sql";

inline constexpr const char* default_com_port = "/dev/ttyUSB0";

} // namespace quilm::schema
