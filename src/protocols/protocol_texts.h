// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every text the protocols window shows, in one place.

#include <QCoreApplication>
#include <QString>

namespace quilm::protocol_text {

inline QString tr(const char* text) {
    return QCoreApplication::translate("TProtokol", text);
}

inline QString window_caption() {
    return tr("Protokoly");
}
inline QString weighing_tab() {
    return tr("Protokol z vážení");
}
inline QString query_tab() {
    return tr("Dotazy do DB");
}

// Session selection
inline QString selection_group() {
    return tr("Výběr vážení pro vyhodnocení");
}
inline QString by_reference() {
    return tr("Podle reference");
}
inline QString by_product() {
    return tr("Podle výrobku");
}
inline QString by_ean() {
    return tr("Podle EAN");
}
inline QString by_batch() {
    return tr("Podle výroní šarže");
}
inline QString limit_by_date() {
    return tr("Omezit výběr datumem OD - DO");
}
inline QString date_from() {
    return tr("OD");
}
inline QString date_to() {
    return tr("DO");
}
inline QString reference() {
    return tr("Reference");
}
inline QString compute() {
    return tr("Výpočet");
}
inline QString print_on_printer() {
    return tr("Vytisknout…");
}
inline QString print_failed_caption() {
    return tr("Tisk protokolu");
}
inline QString print_failed_text(const QString& printer) {
    return tr("Protokol nelze vytisknout na tiskárně %1.").arg(printer);
}
inline QString search() {
    return tr("Hledat");
}
inline QString search_hint() {
    return tr("Hledaný text; Enter nebo „Hledat“ vypíše nalezená vážení");
}

// Columns of the session list
inline QString list_reference() {
    return tr("Reference");
}
inline QString list_started() {
    return tr("Datum");
}
inline QString list_scale() {
    return tr("Váha");
}
inline QString list_product() {
    return tr("Výrobek");
}
inline QString list_count() {
    return tr("Počet vážení");
}
inline QString list_ean() {
    return tr("Kód EAN");
}
inline QString list_batch() {
    return tr("Šarže");
}
inline QString not_found_caption() {
    return tr("Nebyl nalezen záznam");
}
inline QString not_found_text() {
    return tr("Žádný záznam podle zadané REFERENCE nebyl nalezen. Zkuste znovu zadat referenci.");
}
inline QString acceptance_error_caption() {
    return tr("Chyba statistické přejímky");
}
inline QString header_value_missing(const QString& column) {
    return tr("Hlavička vážení nemá ve sloupci „%1“ platnou hodnotu.").arg(column);
}

// Product values
inline QString product_group() {
    return tr("Základní hodnoty výrobku");
}
inline QString product() {
    return tr("Výrobek");
}
inline QString ean() {
    return tr("Kód EAN");
}
inline QString qn() {
    return tr("Qn:");
}
inline QString tare() {
    return tr("Tára:");
}
inline QString pzo() {
    return tr("PZO:");
}
inline QString batch() {
    return tr("Šarže");
}
inline QString batch_size() {
    return tr("Velikost šarže");
}
inline QString worker() {
    return tr("Pracovník");
}
inline QString shift() {
    return tr("Směna");
}
inline QString scale() {
    return tr("Váha č.");
}

// Continuous weighing
inline QString continuous_group() {
    return tr("Hodnoty průběžného vážení");
}
inline QString weighing_count() {
    return tr("Počet vážení:");
}
inline QString mean() {
    return tr("Průměr vážení Qn:");
}
inline QString mean_deviation() {
    return tr("Odchylka průměru-Qn");
}
inline QString under_pzo() {
    return tr("Počet vážení pod PZO:");
}
inline QString total_time() {
    return tr("Celkový čas vážení:");
}
inline QString minimum() {
    return tr("Min. hodnota");
}
inline QString maximum() {
    return tr("Max. hodnota");
}
inline QString corrections() {
    return tr("Počet korekcí:");
}
inline QString under_t2() {
    return tr("Počet vážení pod T2:");
}
inline QString continuous_std_dev() {
    return tr("Směrodatná odchylka s:");
}
inline QString share_under_t1() {
    return tr("Podíl pod T1:");
}
inline QString cpk() {
    return tr("Cpk vůči T1:");
}
inline QString e_rules() {
    return tr("Pravidla ℮:");
}

// Statistical acceptance
inline QString acceptance_group() {
    return tr("Hodnoty vážení statistické přejímky");
}
inline QString hourly_output() {
    return tr("Max. hod.produkce");
}
inline QString lot() {
    return tr("Dávka");
}
inline QString first_sample() {
    return tr("Výběr č. 1");
}
inline QString second_sample() {
    return tr("Výběr č. 2");
}
inline QString packages_under_pzo() {
    return tr("Počet balení pod PZO:");
}
inline QString first_reject_number() {
    return tr("Zamítací kritérium: >=  ");
}
inline QString second_reject_number() {
    return tr("Zamítací kritérium: >= ");
}
inline QString mean_limit() {
    return tr("Podmínka 'e' :");
}
inline QString std_dev() {
    return tr("S= ");
}
inline QString sample_mean() {
    return tr("Průměr balení:    ");
}
inline QString verdict() {
    return tr("Výsledek kontroly:");
}
inline QString verdict_ok() {
    return tr("OK");
}
inline QString verdict_nok() {
    return tr("NOK");
}

// Statistics kind and printing
inline QString statistics_group() {
    return tr("Statistika");
}
inline QString operative() {
    return tr("Operativní");
}
inline QString non_destructive() {
    return tr("Nedestruktivní e.");
}
inline QString print() {
    return tr("TISK");
}
inline QString with_graph() {
    return tr("+Graf");
}

// Query page
inline QString query_title() {
    return tr("Databázový dotaz");
}
inline QString send_query() {
    return tr("Pošli dotaz do DB");
}
inline QString empty_statement() {
    return tr("Databázový dotaz je prázdný.");
}
inline QString row_count(int rows) {
    return tr("Pčet záznamů:  ") + QString::number(rows);
}
inline QString statement_done() {
    return tr("Provedeno.");
}
inline QString rows_changed(int rows) {
    return tr("Provedeno, změněno záznamů:  ") + QString::number(rows);
}

} // namespace quilm::protocol_text
