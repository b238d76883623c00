// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every text the operator console shows, in one place.

#include <QCoreApplication>
#include <QString>

namespace quilm::console_text {

inline QString tr(const char* text) {
    return QCoreApplication::translate("TForm1", text);
}

// Window
inline QString window_caption() {
    return tr("Quilm - kontrola procesu");
}
inline QString panel_design_caption() {
    return tr("Váha");
}
inline QString panel_caption_prefix() {
    return tr("Váha číslo: ");
}
inline QString scale_button_caption(int number) {
    return tr("Váha %1").arg(number);
}
inline QString start_caption() {
    return tr("START");
}
inline QString stop_caption() {
    return tr("STOP");
}
inline QString terminal_design_text() {
    return tr("KOMUNIKACE");
}
inline QString terminal_answers() {
    return tr("Terminal komunikuje.");
}
inline QString terminal_silent() {
    return tr("Terminal nekomunikuje!!!");
}
inline QString zero_grams() {
    return tr("0,0g");
}

// Start-up
inline QString ini_missing_text() {
    return tr("Nelze číst ze souboru inicializace.ini !!!");
}
inline QString ini_missing_caption() {
    return tr("Chyba čtení INI souboru");
}
inline QString ini_program_number_unreadable(const QString& path) {
    return tr("V souboru %1 nelze přečíst číslo programu (sekce PROGRAM, klíč CISLO) !!!")
        .arg(path);
}
inline QString ini_tne_rule_unknown(const QString& path, const QString& value) {
    return tr("V souboru %1 je neznámé pravidlo záporné odchylky TNE=%2 (sekce PROGRAM). "
              "Výrobky počítají odchylku podle pravidla programu; tabulku směrnice vybere "
              "TNE=SMERNICE.")
        .arg(path, value);
}
inline QString database_open_text(const QString& reason) {
    return tr("Databázi nelze otevřít, program nelze spustit.\n\n%1").arg(reason);
}

// Session start and stop
inline QString stop_question() {
    return tr("Opravdu chcete zastavit proces měření???");
}
inline QString stop_caption_box() {
    return tr("Zastavení měření.");
}
inline QString inputs_missing_text() {
    return tr("Nelze zapnout měření!!! Nejsou vybrány všechny zadávací pole.");
}
inline QString inputs_missing_caption() {
    return tr("Nelze zapnout měření");
}
inline QString selection_text() {
    return tr("Zopakujte výběr hodnot pro vážení !!!");
}
inline QString selection_caption() {
    return tr("Chyba výběru");
}
inline QString reference_conflict_text() {
    return tr("Reference již existuje v databázi!!!   Zvolte jinou referenci nebo data totožná "
              "s již existující referencí.");
}
inline QString reference_conflict_caption() {
    return tr("Chyba reference");
}

// A lot size ("Max. hod.produkce") outside every sampling plan
inline QString no_plan_caption() {
    return tr("Statistická přejímka");
}
inline QString no_plan_text(int lot_size, unsigned smallest, unsigned largest) {
    return tr("Max. hod.produkce %1 nevybírá žádný plán statistické přejímky (plány jsou pro %2 "
              "až %3 ks).\nMěření běží jen jako průběžné vážení, navážky pro stat. přejímku "
              "nelze zapnout.")
        .arg(lot_size)
        .arg(smallest)
        .arg(largest);
}
inline QString no_plan_notice(int lot_size) {
    return tr("Navážky nelze zapnout: Max. hod.produkce %1 nevybírá žádný plán přejímky.")
        .arg(lot_size);
}

// Communication
inline QString port_connected() {
    return tr("Komunikační port připojen");
}
inline QString port_not_connected() {
    return tr("CHYBA!! Komunikační port není připojen!!!!");
}
inline QString port_open_failed_text() {
    return tr("Nelze připojit komunikační port");
}
inline QString port_open_failed_caption() {
    return tr("Chyba přípojení adaptéru");
}
inline QString adapter_not_confirming() {
    return tr("CHYBA!! Adaptér nepotvrzuje zprávy!!!!");
}
inline QString messages_lost(unsigned long long received, unsigned long long sent,
                             unsigned long long given_up) {
    return tr("Ztraceno RX: %1  TX: %2  Neodesláno: %3").arg(received).arg(sent).arg(given_up);
}

// Weighings the database refuses
inline QString unsaved_weighings(unsigned long long count) {
    return tr("Neuloženo: %1").arg(count);
}
inline QString database_refuses_caption() {
    return tr("Databáze neukládá vážení");
}
inline QString database_refuses_text(const QString& reason, const QString& spool_file) {
    return tr("Databáze odmítá ukládat vážení:\n%1\n\nVážení se dál přijímají a ukládají do "
              "souboru %2; do databáze se zapíší v pořadí, v jakém byla zvážena, jakmile je "
              "databáze opět přijme. Počet čekajících ukazuje stavový řádek.")
        .arg(reason, spool_file);
}
inline QString spool_unavailable_text(const QString& reason) {
    return tr("Soubor pro vážení, která databáze odmítne uložit, nelze připravit. Taková vážení "
              "nebude kam uložit.\n\n%1")
        .arg(reason);
}

// Backup
inline QString backup_caption() {
    return tr("Záloha databáze");
}
inline QString backup_question() {
    return tr("Opravdu chcete provést zálohu databáze?");
}
inline QString backup_refused() {
    return tr("Zálohu databáze nelze provést. Je zapnuto vážení !!!");
}
inline QString backup_failed(const QString& reason) {
    return tr("Zálohu databáze se nepodařilo vytvořit.\n\n%1").arg(reason);
}
inline QString backup_done(const QString& target) {
    return tr("Záloha databáze byla uložena do souboru\n%1").arg(target);
}

} // namespace quilm::console_text
