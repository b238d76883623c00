// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every text the products, workers and settings windows show, in one place.

#include <QCoreApplication>
#include <QString>

namespace quilm::masterdata_text {

inline QString tr(const char* context, const char* text) {
    return QCoreApplication::translate(context, text);
}

// Shared by the products and workers windows
inline QString actions_group() {
    return tr("record_window", "Databázové akce");
}
inline QString moves_group() {
    return tr("record_window", "Pohyb v záznamech");
}
inline QString edit_button() {
    return tr("record_window", "Editovat");
}
inline QString delete_button() {
    return tr("record_window", "Smazat");
}
inline QString add_button() {
    return tr("record_window", "Přidat");
}
inline QString cancel_button() {
    return tr("record_window", "Zpět");
}
inline QString save_button() {
    return tr("record_window", "Ulož");
}
// The trailing space belongs to the caption.
inline QString prior_button() {
    return tr("record_window", "Předcházející ");
}
inline QString next_button() {
    return tr("record_window", "Další záznam");
}
inline QString first_button() {
    return tr("record_window", "První");
}
inline QString last_button() {
    return tr("record_window", "Poslední");
}
inline QString close_button() {
    return tr("record_window", "Zavři okno");
}
inline QString delete_caption() {
    return tr("record_window", "Zpráva");
}
inline QString grams() {
    return tr("record_window", "[g]");
}

// Typed input that cannot be stored
inline QString bad_input_caption() {
    return tr("record_window", "Chybná hodnota");
}
inline QString not_a_number(const QString& what, const QString& text) {
    return tr("record_window", "%1: „%2“ není číslo.").arg(what, text);
}
inline QString missing_number(const QString& what) {
    return tr("record_window", "%1: není zadáno číslo.").arg(what);
}
inline QString not_a_whole_number(const QString& what, const QString& text) {
    return tr("record_window", "%1: „%2“ není celé číslo.").arg(what, text);
}
inline QString not_a_yes_no(const QString& what, const QString& text) {
    return tr("record_window", "%1: „%2“ není Ano ani Ne.").arg(what, text);
}
inline QString yes() {
    return tr("record_window", "Ano");
}
inline QString no() {
    return tr("record_window", "Ne");
}

// Products
inline QString products_caption() {
    return tr("Tvyrobky", "Výrobky");
}
inline QString products_group() {
    return tr("Tvyrobky", "Parametry");
}
inline QString ean_label() {
    return tr("Tvyrobky", "Kód EAN");
}
inline QString qn_label() {
    return tr("Tvyrobky", "Hmotnost suroviny Qn");
}
inline QString pzo_label() {
    return tr("Tvyrobky", "Záporná odchylka");
}
inline QString tare_label() {
    return tr("Tvyrobky", "Tára (hmotnost krabičky)");
}
inline QString name_label() {
    return tr("Tvyrobky", "Název výrobku");
}
inline QString compute_button() {
    return tr("Tvyrobky", "Vypočti odchylku");
}
inline QString ean_column() {
    return tr("Tvyrobky", "Kód EAN");
}
inline QString name_column() {
    return tr("Tvyrobky", "Výrobek název");
}
inline QString qn_column() {
    return tr("Tvyrobky", "Surovina Qn");
}
inline QString pzo_column() {
    return tr("Tvyrobky", "Záporná odchylka PZO");
}
inline QString tare_column() {
    return tr("Tvyrobky", "Tára (obal)");
}
inline QString product_delete_question() {
    return tr("Tvyrobky", "Opravdu chcete smazat výrobek v databázi??");
}

// Workers
inline QString workers_caption() {
    return tr("Tpracovnici", "Pracovníci");
}
inline QString workers_group() {
    return tr("Tpracovnici", "Pracovník");
}
inline QString number_label() {
    return tr("Tpracovnici", "Osobní číslo");
}
inline QString first_name_label() {
    return tr("Tpracovnici", "Jméno");
}
inline QString surname_label() {
    return tr("Tpracovnici", "Příjmení");
}
inline QString job_label() {
    return tr("Tpracovnici", "Funkce");
}
inline QString number_column() {
    return tr("Tpracovnici", "Os. číslo");
}
inline QString worker_delete_question() {
    return tr("Tpracovnici", "Opravdu chcete smazat pracovníka v databázi?");
}

// Settings editor
inline QString settings_caption() {
    return tr("TVahy_nastaveni", "Nastavení váh");
}
inline QString settings_tab() {
    return tr("TVahy_nastaveni", "Váhy + Program");
}
inline QString table_choice_label() {
    return tr("TVahy_nastaveni", "Výběr tabulky");
}
inline QString settings_delete_caption() {
    return tr("TVahy_nastaveni", "Potvrzení");
}
inline QString settings_delete_question() {
    return tr("TVahy_nastaveni", "Smazat záznam?");
}

// Record navigator
inline QString nav_first() {
    return tr("record_navigator", "První záznam");
}
inline QString nav_prior() {
    return tr("record_navigator", "Předchozí záznam");
}
inline QString nav_next() {
    return tr("record_navigator", "Další záznam");
}
inline QString nav_last() {
    return tr("record_navigator", "Poslední záznam");
}
inline QString nav_insert() {
    return tr("record_navigator", "Vložit záznam");
}
inline QString nav_delete() {
    return tr("record_navigator", "Smazat záznam");
}
inline QString nav_edit() {
    return tr("record_navigator", "Upravit záznam");
}
inline QString nav_post() {
    return tr("record_navigator", "Uložit změny");
}
inline QString nav_cancel() {
    return tr("record_navigator", "Zrušit změny");
}
inline QString nav_refresh() {
    return tr("record_navigator", "Obnovit data");
}

} // namespace quilm::masterdata_text
