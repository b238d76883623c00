// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every text the products, workers and settings windows show, in one place.

#include <QCoreApplication>
#include <QString>

namespace quilm::masterdata_text {

// The contexts its texts are looked up, and extracted, under: the window each belongs to.
struct record_window_context {
    // The macro gives the struct a static tr() that looks texts up under the name written here,
    // with no QObject needed. That name is plain text to Qt: if it differs from the context in a
    // translation file, the lookup finds nothing and the Czech source text is shown.
    Q_DECLARE_TR_FUNCTIONS(record_window)
};
struct record_navigator_context {
    // A separate context lets the navigator's wording be translated apart from the window buttons,
    // even where the Czech is the same.
    Q_DECLARE_TR_FUNCTIONS(record_navigator)
};
struct products_context {
    Q_DECLARE_TR_FUNCTIONS(Tvyrobky)
};
struct workers_context {
    Q_DECLARE_TR_FUNCTIONS(Tpracovnici)
};
struct settings_context {
    Q_DECLARE_TR_FUNCTIONS(TVahy_nastaveni)
};

// Shared by the products and workers windows
inline QString actions_group() {
    // A function rather than a constant: tr() runs on each call, so the text follows the
    // translators installed at that moment. A caption already set on a control keeps its old text
    // until it is set again.
    return record_window_context::tr("Databázové akce");
}
inline QString moves_group() {
    return record_window_context::tr("Pohyb v záznamech");
}
inline QString edit_button() {
    return record_window_context::tr("Editovat");
}
inline QString delete_button() {
    return record_window_context::tr("Smazat");
}
inline QString add_button() {
    return record_window_context::tr("Přidat");
}
inline QString cancel_button() {
    // The caption stays the same under both cancel rules, though record_window::btn_cancelClick
    // saves an existing row under keep_edit and drops the changes under discard.
    return record_window_context::tr("Zpět");
}
inline QString save_button() {
    return record_window_context::tr("Ulož");
}
// The trailing space belongs to the caption.
inline QString prior_button() {
    return record_window_context::tr("Předcházející ");
}
inline QString next_button() {
    // The same Czech words as nav_next(), but in another context, so translators get two
    // independent entries.
    return record_window_context::tr("Další záznam");
}
inline QString first_button() {
    return record_window_context::tr("První");
}
inline QString last_button() {
    return record_window_context::tr("Poslední");
}
inline QString close_button() {
    return record_window_context::tr("Zavři okno");
}
inline QString delete_caption() {
    return record_window_context::tr("Zpráva");
}
inline QString grams() {
    // As a field's unit, a text that is not empty makes record_window::build_fields keep the edit
    // to one grid column and put the unit behind it.
    return record_window_context::tr("[g]");
}

// Typed input that cannot be stored
inline QString bad_input_caption() {
    return record_window_context::tr("Chybná hodnota");
}
inline QString not_a_number(const QString& what, const QString& text) {
    // Both places are filled in one pass, so a "%2" inside the field's name stays as it is; two
    // chained arg() calls would replace it. "Tára" and "12a" give "Tára: „12a“ není číslo." The
    // inner quotes are the Czech pair, not the ASCII quote that ends the literal.
    return record_window_context::tr("%1: „%2“ není číslo.").arg(what, text);
}
inline QString missing_number(const QString& what) {
    // There is no typed text to quote here, so only the field's name is filled in.
    return record_window_context::tr("%1: není zadáno číslo.").arg(what);
}
inline QString not_a_whole_number(const QString& what, const QString& text) {
    // For a text such as "2,5", which is a number in Czech notation but not a whole one, so
    // not_a_number() would mislead the operator.
    return record_window_context::tr("%1: „%2“ není celé číslo.")
        .arg(what, text);
}
inline QString not_a_yes_no(const QString& what, const QString& text) {
    // Ano and Ne are written into the sentence, not taken from yes() and no(); a change to those
    // words has to be repeated here and in the translations.
    return record_window_context::tr("%1: „%2“ není Ano ani Ne.")
        .arg(what, text);
}
inline QString yes() {
    return record_window_context::tr("Ano");
}
inline QString no() {
    return record_window_context::tr("Ne");
}

// Products
inline QString products_caption() {
    return products_context::tr("Výrobky");
}
inline QString products_group() {
    return products_context::tr("Parametry");
}
inline QString ean_label() {
    return products_context::tr("Kód EAN");
}
inline QString qn_label() {
    // A field's label goes both to the QLabel and to fields_->bind() in
    // record_window::build_fields, so new wording reaches both places.
    return products_context::tr("Hmotnost suroviny Qn");
}
inline QString pzo_label() {
    return products_context::tr("Záporná odchylka");
}
inline QString tare_label() {
    return products_context::tr("Tára (hmotnost krabičky)");
}
inline QString name_label() {
    return products_context::tr("Název výrobku");
}
inline QString compute_button() {
    return products_context::tr("Vypočti odchylku");
}
inline QString ean_column() {
    // Source text and context equal those of ean_label(), so both share one translation; a
    // different wording for the heading would need a disambiguation argument.
    return products_context::tr("Kód EAN");
}
inline QString name_column() {
    return products_context::tr("Výrobek název");
}
inline QString qn_column() {
    // Shorter than the field's label for a reason of width: record_grid sizes a column that does
    // not fill to its contents, heading included, and the filling column loses that room.
    return products_context::tr("Surovina Qn");
}
inline QString pzo_column() {
    return products_context::tr("Záporná odchylka PZO");
}
inline QString tare_column() {
    return products_context::tr("Tára (obal)");
}
inline QString product_delete_question() {
    // The whole Czech text is the lookup key, both question marks included; after any edit the
    // existing translations no longer match.
    return products_context::tr("Opravdu chcete smazat výrobek v databázi??");
}

// Workers
inline QString workers_caption() {
    return workers_context::tr("Pracovníci");
}
inline QString workers_group() {
    return workers_context::tr("Pracovník");
}
inline QString number_label() {
    return workers_context::tr("Osobní číslo");
}
inline QString first_name_label() {
    return workers_context::tr("Jméno");
}
inline QString surname_label() {
    return workers_context::tr("Příjmení");
}
inline QString job_label() {
    return workers_context::tr("Funkce");
}
inline QString number_column() {
    return workers_context::tr("Os. číslo");
}
inline QString worker_delete_question() {
    return workers_context::tr("Opravdu chcete smazat pracovníka v databázi?");
}

// Settings editor
inline QString settings_caption() {
    return settings_context::tr("Nastavení váh");
}
inline QString settings_tab() {
    return settings_context::tr("Váhy + Program");
}
inline QString table_choice_label() {
    return settings_context::tr("Výběr tabulky");
}
inline QString settings_delete_caption() {
    // Separate from delete_caption(), so a change to the caption of the products and workers
    // windows does not reach this one.
    return settings_context::tr("Potvrzení");
}
inline QString settings_delete_question() {
    return settings_context::tr("Smazat záznam?");
}

// Record navigator
inline QString nav_first() {
    return record_navigator_context::tr("První záznam");
}
inline QString nav_prior() {
    return record_navigator_context::tr("Předchozí záznam");
}
inline QString nav_next() {
    return record_navigator_context::tr("Další záznam");
}
inline QString nav_last() {
    return record_navigator_context::tr("Poslední záznam");
}
inline QString nav_insert() {
    return record_navigator_context::tr("Vložit záznam");
}
inline QString nav_delete() {
    return record_navigator_context::tr("Smazat záznam");
}
inline QString nav_edit() {
    return record_navigator_context::tr("Upravit záznam");
}
inline QString nav_post() {
    return record_navigator_context::tr("Uložit změny");
}
inline QString nav_cancel() {
    return record_navigator_context::tr("Zrušit změny");
}
inline QString nav_refresh() {
    return record_navigator_context::tr("Obnovit data");
}

} // namespace quilm::masterdata_text
