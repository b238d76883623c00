// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every text the products, workers and settings windows show, in one place.

#include <QCoreApplication>
#include <QString>

namespace quilm::masterdata_text {

// Shared by the products and workers windows
inline QString actions_group() {
    // translate() finds a translation by the context and the Czech source text together, so
    // changing either one leaves an existing translation unmatched. Without a translation the
    // Czech text itself is shown. The lookup happens at each call: a text already set on a widget
    // does not change when a translator is installed later.
    return QCoreApplication::translate("record_window", "Databázové akce");
}
inline QString moves_group() {
    return QCoreApplication::translate("record_window", "Pohyb v záznamech");
}
inline QString edit_button() {
    return QCoreApplication::translate("record_window", "Editovat");
}
inline QString delete_button() {
    return QCoreApplication::translate("record_window", "Smazat");
}
inline QString add_button() {
    return QCoreApplication::translate("record_window", "Přidat");
}
// The word means "back" rather than "cancel". What happens to a pending change is set by the
// window's cancel rule, not by this text.
inline QString cancel_button() {
    return QCoreApplication::translate("record_window", "Zpět");
}
inline QString save_button() {
    return QCoreApplication::translate("record_window", "Ulož");
}
// The trailing space belongs to the caption.
inline QString prior_button() {
    return QCoreApplication::translate("record_window", "Předcházející ");
}
// The same words as nav_next(), but under another context, so the two are translated separately.
inline QString next_button() {
    return QCoreApplication::translate("record_window", "Další záznam");
}
inline QString first_button() {
    return QCoreApplication::translate("record_window", "První");
}
inline QString last_button() {
    return QCoreApplication::translate("record_window", "Poslední");
}
inline QString close_button() {
    return QCoreApplication::translate("record_window", "Zavři okno");
}
// Simply means "message"; the settings editor has its own caption for deleting,
// settings_delete_caption().
inline QString delete_caption() {
    return QCoreApplication::translate("record_window", "Zpráva");
}
// The products window passes it for Qn, Odchylka_PZO and Tara. It is only a label: changing it
// would not convert the weights.
inline QString grams() {
    return QCoreApplication::translate("record_window", "[g]");
}

// Typed input that cannot be stored
inline QString bad_input_caption() {
    return QCoreApplication::translate("record_window", "Chybná hodnota");
}
// Both parts go in through one arg() call, which fills the places in a single pass: "Qn" and "1x"
// give "Qn: „1x“ není číslo." With chained calls a "%2" inside the first part would be replaced
// too. A translation may swap the places but must keep both.
inline QString not_a_number(const QString& what, const QString& text) {
    return QCoreApplication::translate("record_window", "%1: „%2“ není číslo.").arg(what, text);
}
// Has no place for the typed text, which would only show as an empty pair of quotes.
inline QString missing_number(const QString& what) {
    return QCoreApplication::translate("record_window", "%1: není zadáno číslo.").arg(what);
}
// Kept apart from not_a_number(), because a text such as "2,5" is a number in the Czech locale and
// still not a whole one.
inline QString not_a_whole_number(const QString& what, const QString& text) {
    return QCoreApplication::translate("record_window", "%1: „%2“ není celé číslo.")
        .arg(what, text);
}
// The answers are spelled out here, so a translation has to name the same words that yes() and
// no() return. typed_value() also takes "1" and "0", which the message leaves out.
inline QString not_a_yes_no(const QString& what, const QString& text) {
    return QCoreApplication::translate("record_window", "%1: „%2“ není Ano ani Ne.")
        .arg(what, text);
}
// Not only a text to show: typed_value() compares the typed answer with it, so translating it
// changes what the operator has to type. It must differ from no(), because yes() is compared first
// and would win.
inline QString yes() {
    return QCoreApplication::translate("record_window", "Ano");
}
inline QString no() {
    return QCoreApplication::translate("record_window", "Ne");
}

// Products
inline QString products_caption() {
    return QCoreApplication::translate("Tvyrobky", "Výrobky");
}
inline QString products_group() {
    return QCoreApplication::translate("Tvyrobky", "Parametry");
}
inline QString ean_label() {
    return QCoreApplication::translate("Tvyrobky", "Kód EAN");
}
inline QString qn_label() {
    return QCoreApplication::translate("Tvyrobky", "Hmotnost suroviny Qn");
}
inline QString pzo_label() {
    return QCoreApplication::translate("Tvyrobky", "Záporná odchylka");
}
inline QString tare_label() {
    return QCoreApplication::translate("Tvyrobky", "Tára (hmotnost krabičky)");
}
inline QString name_label() {
    return QCoreApplication::translate("Tvyrobky", "Název výrobku");
}
inline QString compute_button() {
    return QCoreApplication::translate("Tvyrobky", "Vypočti odchylku");
}
// Has the same context and source text as ean_label(), so one translation serves both. The other
// product headings are worded differently from their labels and need their own.
inline QString ean_column() {
    return QCoreApplication::translate("Tvyrobky", "Kód EAN");
}
// Heading of the column that takes the width left over in the products grid.
inline QString name_column() {
    return QCoreApplication::translate("Tvyrobky", "Výrobek název");
}
inline QString qn_column() {
    return QCoreApplication::translate("Tvyrobky", "Surovina Qn");
}
inline QString pzo_column() {
    return QCoreApplication::translate("Tvyrobky", "Záporná odchylka PZO");
}
inline QString tare_column() {
    return QCoreApplication::translate("Tvyrobky", "Tára (obal)");
}
// Both question marks belong to the source text and so to the lookup key; dropping one would lose
// an existing translation.
inline QString product_delete_question() {
    return QCoreApplication::translate("Tvyrobky", "Opravdu chcete smazat výrobek v databázi??");
}

// Workers
inline QString workers_caption() {
    return QCoreApplication::translate("Tpracovnici", "Pracovníci");
}
inline QString workers_group() {
    return QCoreApplication::translate("Tpracovnici", "Pracovník");
}
inline QString number_label() {
    return QCoreApplication::translate("Tpracovnici", "Osobní číslo");
}
inline QString first_name_label() {
    return QCoreApplication::translate("Tpracovnici", "Jméno");
}
inline QString surname_label() {
    return QCoreApplication::translate("Tpracovnici", "Příjmení");
}
inline QString job_label() {
    return QCoreApplication::translate("Tpracovnici", "Funkce");
}
// A shorter form of number_label(), with a source text and so a translation of its own.
inline QString number_column() {
    return QCoreApplication::translate("Tpracovnici", "Os. číslo");
}
inline QString worker_delete_question() {
    return QCoreApplication::translate("Tpracovnici",
                                       "Opravdu chcete smazat pracovníka v databázi?");
}

// Settings editor
inline QString settings_caption() {
    return QCoreApplication::translate("TVahy_nastaveni", "Nastavení váh");
}
inline QString settings_tab() {
    return QCoreApplication::translate("TVahy_nastaveni", "Váhy + Program");
}
inline QString table_choice_label() {
    return QCoreApplication::translate("TVahy_nastaveni", "Výběr tabulky");
}
inline QString settings_delete_caption() {
    return QCoreApplication::translate("TVahy_nastaveni", "Potvrzení");
}
inline QString settings_delete_question() {
    return QCoreApplication::translate("TVahy_nastaveni", "Smazat záznam?");
}

// Record navigator
inline QString nav_first() {
    return QCoreApplication::translate("record_navigator", "První záznam");
}
inline QString nav_prior() {
    return QCoreApplication::translate("record_navigator", "Předchozí záznam");
}
inline QString nav_next() {
    return QCoreApplication::translate("record_navigator", "Další záznam");
}
inline QString nav_last() {
    return QCoreApplication::translate("record_navigator", "Poslední záznam");
}
inline QString nav_insert() {
    return QCoreApplication::translate("record_navigator", "Vložit záznam");
}
inline QString nav_delete() {
    return QCoreApplication::translate("record_navigator", "Smazat záznam");
}
inline QString nav_edit() {
    return QCoreApplication::translate("record_navigator", "Upravit záznam");
}
inline QString nav_post() {
    return QCoreApplication::translate("record_navigator", "Uložit změny");
}
inline QString nav_cancel() {
    return QCoreApplication::translate("record_navigator", "Zrušit změny");
}
// Belongs to the button that calls reread(), which closes the table and opens it again.
inline QString nav_refresh() {
    return QCoreApplication::translate("record_navigator", "Obnovit data");
}

} // namespace quilm::masterdata_text
