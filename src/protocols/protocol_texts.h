// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every text the protocols window shows, in one place.

#include <QCoreApplication>
#include <QString>

namespace quilm::protocol_text {

// The texts are looked up, and extracted by lupdate, under the protocols window's name.
struct context {
    // The macro gives this struct a static tr() that looks texts up under the name TProtokol. That
    // name has to match the context in the translation files; without a translation tr() returns
    // the Czech source text itself. The functions below call tr() each time, so a text follows the
    // translator installed at that moment, where a constant initialised at program start would be
    // fixed too early.
    Q_DECLARE_TR_FUNCTIONS(TProtokol)
};

// Inline, because more than one source file includes this header and each gets the definition.
inline QString window_caption() {
    return context::tr("Protokoly");
}
inline QString weighing_tab() {
    return context::tr("Protokol z vážení");
}
inline QString query_tab() {
    return context::tr("Dotazy do DB");
}

// Session selection
inline QString selection_group() {
    return context::tr("Výběr vážení pro vyhodnocení");
}
inline QString by_reference() {
    return context::tr("Podle reference");
}
inline QString by_product() {
    return context::tr("Podle výrobku");
}
inline QString by_ean() {
    return context::tr("Podle EAN");
}
inline QString by_batch() {
    return context::tr("Podle výroní šarže");
}
inline QString limit_by_date() {
    return context::tr("Omezit výběr datumem OD - DO");
}
inline QString date_from() {
    return context::tr("OD");
}
inline QString date_to() {
    return context::tr("DO");
}
inline QString reference() {
    return context::tr("Reference");
}
inline QString compute() {
    return context::tr("Výpočet");
}
inline QString print_on_printer() {
    return context::tr("Vytisknout…");
}
inline QString print_failed_caption() {
    return context::tr("Tisk protokolu");
}
inline QString print_failed_text(const QString& printer) {
    return context::tr("Protokol nelze vytisknout na tiskárně %1.").arg(printer);
}
inline QString search() {
    return context::tr("Hledat");
}
// The hint names the button by its caption, so it has to follow a change of the text in search().
inline QString search_hint() {
    return context::tr("Hledaný text; Enter nebo „Hledat“ vypíše nalezená vážení");
}

// Columns of the session list
inline QString list_reference() {
    // The source text is the same as in reference(), and tr() without a disambiguation finds one
    // entry for both, so their translations cannot differ. The product, EAN and batch columns
    // share their entries with product(), ean() and batch() in the same way.
    return context::tr("Reference");
}
inline QString list_started() {
    return context::tr("Datum");
}
inline QString list_scale() {
    return context::tr("Váha");
}
inline QString list_product() {
    return context::tr("Výrobek");
}
inline QString list_count() {
    return context::tr("Počet vážení");
}
inline QString list_ean() {
    return context::tr("Kód EAN");
}
inline QString list_batch() {
    return context::tr("Šarže");
}
inline QString not_found_caption() {
    return context::tr("Nebyl nalezen záznam");
}
inline QString not_found_text() {
    return context::tr(
        "Žádný záznam podle zadané REFERENCE nebyl nalezen. Zkuste znovu zadat referenci.");
}
inline QString acceptance_error_caption() {
    return context::tr("Chyba statistické přejímky");
}
inline QString header_value_missing(const QString& column) {
    return context::tr("Hlavička vážení nemá ve sloupci „%1“ platnou hodnotu.").arg(column);
}
// The two literals are joined before tr() sees them, so they are one entry. arg() with both values
// fills the markers in a single pass: a stored value that itself holds "%1" is shown as it is.
inline QString header_value_not_whole(const QString& column, const QString& value) {
    return context::tr("Záznamy byly změněny: záhlaví relace má ve sloupci „%1“ hodnotu „%2“, "
                       "která není celé číslo.")
        .arg(column, value);
}

// Product values
inline QString product_group() {
    return context::tr("Základní hodnoty výrobku");
}
inline QString product() {
    return context::tr("Výrobek");
}
inline QString ean() {
    return context::tr("Kód EAN");
}
inline QString qn() {
    return context::tr("Qn:");
}
inline QString tare() {
    return context::tr("Tára:");
}
inline QString pzo() {
    return context::tr("PZO:");
}
inline QString batch() {
    return context::tr("Šarže");
}
inline QString batch_size() {
    return context::tr("Velikost šarže");
}
inline QString worker() {
    return context::tr("Pracovník");
}
inline QString shift() {
    return context::tr("Směna");
}
inline QString scale() {
    return context::tr("Váha č.");
}

// Continuous weighing
inline QString continuous_group() {
    return context::tr("Hodnoty průběžného vážení");
}
// Stands beside the count in three places, the continuous weighing and both samples, so a change
// shows in all of them.
inline QString weighing_count() {
    return context::tr("Počet vážení:");
}
inline QString mean() {
    return context::tr("Průměr vážení Qn:");
}
inline QString mean_deviation() {
    return context::tr("Odchylka průměru-Qn");
}
inline QString under_pzo() {
    return context::tr("Počet vážení pod PZO:");
}
inline QString total_time() {
    return context::tr("Celkový čas vážení:");
}
inline QString minimum() {
    return context::tr("Min. hodnota");
}
inline QString maximum() {
    return context::tr("Max. hodnota");
}
inline QString corrections() {
    return context::tr("Počet korekcí:");
}
inline QString under_t2() {
    return context::tr("Počet vážení pod T2:");
}
inline QString continuous_std_dev() {
    return context::tr("Směrodatná odchylka s:");
}
inline QString share_under_t1() {
    return context::tr("Podíl pod T1:");
}
inline QString cpk() {
    return context::tr("Cpk vůči T1:");
}
inline QString e_rules() {
    return context::tr("Pravidla ℮:");
}

// Statistical acceptance
inline QString acceptance_group() {
    return context::tr("Hodnoty vážení statistické přejímky");
}
inline QString hourly_output() {
    return context::tr("Max. hod.produkce");
}
inline QString lot() {
    return context::tr("Dávka");
}
inline QString first_sample() {
    return context::tr("Výběr č. 1");
}
inline QString second_sample() {
    return context::tr("Výběr č. 2");
}
inline QString packages_under_pzo() {
    return context::tr("Počet balení pod PZO:");
}
// Differs from second_reject_number() only in the number of spaces at the end. Spaces are part of
// the lookup key, so these are two entries, and trimming one here would lose its translation.
inline QString first_reject_number() {
    return context::tr("Zamítací kritérium: >=  ");
}
inline QString second_reject_number() {
    return context::tr("Zamítací kritérium: >= ");
}
// Caption of the limit Qn - k*s. report_acceptance compares with >=, so a sample mean equal to the
// limit passes.
inline QString mean_limit() {
    return context::tr("Podmínka 'e' :");
}
inline QString std_dev() {
    return context::tr("S= ");
}
inline QString sample_mean() {
    return context::tr("Průměr balení:    ");
}
inline QString verdict() {
    return context::tr("Výsledek kontroly:");
}

// Statistics kind and printing
inline QString statistics_group() {
    return context::tr("Statistika");
}
inline QString operative() {
    return context::tr("Operativní");
}
inline QString non_destructive() {
    return context::tr("Nedestruktivní e.");
}
inline QString print() {
    return context::tr("TISK");
}
inline QString with_graph() {
    return context::tr("+Graf");
}

// Query page
inline QString query_title() {
    return context::tr("Databázový dotaz");
}
inline QString send_query() {
    return context::tr("Pošli dotaz do DB");
}
// Carried by the database_error that Button1Click throws for a statement blank after trimming; the
// query is closed and nothing is run.
inline QString empty_statement() {
    return context::tr("Databázový dotaz je prázdný.");
}
inline QString row_count(int rows) {
    return context::tr("Pčet záznamů:  ") + QString::number(rows);
}
inline QString statement_done() {
    return context::tr("Provedeno.");
}
// The number is appended and has no marker, so it stands last in every translation. A count of 0
// still comes here, as "Provedeno, změněno záznamů:  0"; only a negative one leads to
// statement_done().
inline QString rows_changed(int rows) {
    return context::tr("Provedeno, změněno záznamů:  ") + QString::number(rows);
}

// Goes into the error thrown on to the caller, while the event log gets the bare reason.
inline QString statement_failed(const QString& reason) {
    return context::tr("Databáze dotaz neprovedla: %1").arg(reason);
}

// Event log
inline QString refused(const QString& reason) {
    return context::tr("odmítnuto: %1").arg(reason);
}
// The typed statement may hold markers of its own. With "LIKE '%2'" in it, two chained arg() calls
// would put the outcome into the statement as well; one call with both replaces only the markers
// of the pattern.
inline QString query_event(const QString& statement, const QString& outcome) {
    return context::tr("%1 → %2").arg(statement, outcome);
}
// The parameters fill %1 to %4 in their order. A translation may move the markers but has to keep
// their numbers.
inline QString print_event(const QString& reference, const QString& file, const QString& records,
                           const QString& seal) {
    return context::tr("Reference „%1“, soubor %2, %3, pečeť %4")
        .arg(reference, file, records, seal);
}

} // namespace quilm::protocol_text
