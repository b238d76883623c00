// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every text the operator console shows, in one place.

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace quilm::console_text {

// The texts are looked up, and extracted by lupdate, under the main window's name.
struct context {
    // The macro gives the struct a static tr() bound to the name TForm1, so renaming the struct
    // keeps existing translations while changing the macro's argument loses them. The functions
    // below keep no state and look their text up at each call, so a translator installed later
    // takes effect the next time a text is fetched. The Czech literal is the lookup key as well as
    // the fallback: editing even its punctuation detaches its translation.
    Q_DECLARE_TR_FUNCTIONS(TForm1)
};

// Window
inline QString window_caption() {
    return context::tr("Quilm - kontrola procesu");
}
inline QString panel_design_caption() {
    return context::tr("Váha");
}
inline QString panel_caption_prefix() {
    // The blank at the end is part of the text, so that a number appended to it stands apart; a
    // translation has to keep it.
    return context::tr("Váha číslo: ");
}
inline QString scale_button_caption(int number) {
    return context::tr("Váha %1").arg(number);
}
inline QString start_caption() {
    return context::tr("START");
}
inline QString stop_caption() {
    return context::tr("STOP");
}
inline QString terminal_design_text() {
    return context::tr("KOMUNIKACE");
}
inline QString terminal_answers() {
    return context::tr("Terminal komunikuje.");
}
inline QString terminal_silent() {
    return context::tr("Terminal nekomunikuje!!!");
}
inline QString zero_grams() {
    // A fixed text with a decimal comma, not a number formatted by the locale; a language with a
    // decimal point needs it translated.
    return context::tr("0,0g");
}
inline QString no_adapter() {
    return context::tr("Adaptér není připojen!!!");
}
inline QString out_of_range_caption() {
    return context::tr("Mimo rozsah:");
}

// What a station is doing, on its tile of the line overview and on the panel
inline QString activity_stopped() {
    return context::tr("zastaveno");
}
inline QString activity_continuous() {
    return context::tr("průběžné vážení");
}
inline QString activity_sampling(int sample, int taken, int size) {
    // Each arg() fills the lowest marker still left, so the order of the calls must follow the
    // numbering: sample 2 with 5 of 20 taken reads "výběr 2: 5 z 20".
    return context::tr("výběr %1: %2 z %3").arg(sample).arg(taken).arg(size);
}
inline QString activity_awaiting_confirmation() {
    return context::tr("čeká na potvrzení");
}
inline QString activity_accepted(int sample) {
    return context::tr("výběr %1: vyhovuje").arg(sample);
}
inline QString activity_rejected(int sample) {
    return context::tr("výběr %1: nevyhovuje").arg(sample);
}
inline QString tile_title(int scale_number, const QString& product) {
    // Without a product the separating dot goes too. That short form has the same source text as
    // scale_button_caption, so the two share one translation. The product is inserted last, so a
    // percent sign followed by a digit in its name is not taken for a marker.
    return product.isEmpty() ? context::tr("Váha %1").arg(scale_number)
                             : context::tr("Váha %1 · %2").arg(scale_number).arg(product);
}
inline QString tile_counts(int count, int under_t1) {
    return context::tr("%1 ks · pod T1: %2").arg(count).arg(under_t1);
}
inline QString tile_mean(const QString& mean, int out_of_range) {
    // The mean arrives as finished text and is shown as given. A count of 0 drops the second part:
    // "500,2g" with 0 reads "průměr 500,2g", with 3 it reads "průměr 500,2g · mimo: 3".
    return out_of_range == 0 ? context::tr("průměr %1").arg(mean)
                             : context::tr("průměr %1 · mimo: %2").arg(mean).arg(out_of_range);
}

// Start-up
inline QString ini_missing_text(const QString& path) {
    return context::tr("Nelze číst ze souboru %1 !!!").arg(path);
}
inline QString ini_missing_caption() {
    return context::tr("Chyba čtení INI souboru");
}
inline QString ini_program_number_unreadable(const QString& path) {
    // PROGRAM and CISLO are names the operator has to find in the file, so a translation must
    // leave them as they are.
    return context::tr("V souboru %1 nelze přečíst číslo programu (sekce PROGRAM, klíč CISLO) !!!")
        .arg(path);
}
inline QString ini_tne_rule_unknown(const QString& path, const QString& value) {
    // Both strings go into one arg() call, which replaces the markers in a single pass; a path
    // that happens to contain "%2" is shown unchanged. TNE=SMERNICE is literal file content and
    // stays untranslated.
    return context::tr("V souboru %1 je neznámé pravidlo záporné odchylky TNE=%2 (sekce PROGRAM). "
                       "Výrobky počítají odchylku podle pravidla programu; tabulku směrnice vybere "
                       "TNE=SMERNICE.")
        .arg(path, value);
}
inline QString database_open_text(const QString& reason) {
    return context::tr("Databázi nelze otevřít, program nelze spustit.\n\n%1").arg(reason);
}

// A line without scales: where they are configured
inline QString no_scales_caption() {
    return context::tr("Nastavení linky");
}
inline QString no_scales_text(int program) {
    // The text quotes two menu captions; when those are renamed or translated, the quotes have to
    // follow or the operator is sent to an entry that does not exist.
    return context::tr(
               "Pro program %1 není v databázi nastavena žádná povolená váha.\n\n"
               "Port adaptéru USB-CAN a váhy nastavíte v nabídce „Databáze“ → „Nastavení váh“. "
               "Nastavení se načte při příštím spuštění programu.")
        .arg(program);
}

// Closing the program while sessions run
inline QString quit_caption() {
    return context::tr("Ukončení programu");
}
// scales: the numbers of the scales that weigh, "1, 3"
inline QString quit_question(const QString& scales) {
    // The second paragraph promises that quitting ends the sessions as STOP does, so a change to
    // the closing sequence has to be checked against it.
    return context::tr("Vážení stále běží (váhy č. %1). Opravdu chcete ukončit program?\n\n"
                       "Vážení se zastaví jako tlačítkem STOP.")
        .arg(scales);
}

// Session start and stop
inline QString stop_question() {
    return context::tr("Opravdu chcete zastavit proces měření???");
}
inline QString stop_caption_box() {
    // The title of the stop question, kept apart from stop_caption, which is the short "STOP"
    // label.
    return context::tr("Zastavení měření.");
}
inline QString inputs_missing_text() {
    return context::tr("Nelze zapnout měření!!! Nejsou vybrány všechny zadávací pole.");
}
inline QString inputs_missing_caption() {
    return context::tr("Nelze zapnout měření");
}
inline QString selection_text() {
    return context::tr("Zopakujte výběr hodnot pro vážení !!!");
}
inline QString selection_caption() {
    return context::tr("Chyba výběru");
}
inline QString reference_conflict_text() {
    return context::tr(
        "Reference již existuje v databázi!!!   Zvolte jinou referenci nebo data totožná "
        "s již existující referencí.");
}
inline QString reference_conflict_caption() {
    return context::tr("Chyba reference");
}

// A lot size ("Max. hod.produkce") outside every sampling plan
inline QString no_plan_caption() {
    return context::tr("Statistická přejímka");
}
inline QString no_plan_text(int lot_size, unsigned smallest, unsigned largest) {
    // The limits are passed in, so the text need not change with the plans. A lot of 40 with
    // limits 100 and 10000 reads "40 ... 100 až 10000 ks": plain markers add no thousands
    // separators, which would take %L1.
    return context::tr(
               "Max. hod.produkce %1 nevybírá žádný plán statistické přejímky (plány jsou pro %2 "
               "až %3 ks).\nMěření běží jen jako průběžné vážení, navážky pro stat. přejímku "
               "nelze zapnout.")
        .arg(lot_size)
        .arg(smallest)
        .arg(largest);
}
inline QString no_plan_notice(int lot_size) {
    // The one-line form of no_plan_text, without the range of the plans.
    return context::tr("Navážky nelze zapnout: Max. hod.produkce %1 nevybírá žádný plán přejímky.")
        .arg(lot_size);
}

// Communication
inline QString port_connected() {
    return context::tr("Komunikační port připojen");
}
inline QString port_not_connected() {
    return context::tr("CHYBA!! Komunikační port není připojen!!!!");
}
inline QString port_open_failed_text() {
    // Ends without a full stop because Restart1Click appends a blank line and the system's reason
    // to it.
    return context::tr("Nelze připojit komunikační port");
}
inline QString port_open_failed_caption() {
    return context::tr("Chyba přípojení adaptéru");
}
inline QString adapter_not_confirming() {
    return context::tr("CHYBA!! Adaptér nepotvrzuje zprávy!!!!");
}
// Messages the full rings refused (received ones, routine commands, answers to packages) and
// commands the adapter never took.
inline QString messages_lost(unsigned long long received, unsigned long long sent,
                             unsigned long long answers, unsigned long long given_up) {
    // The four counts have the same type, so the compiler does not notice swapped arguments.
    // Counts 3, 0, 1 and 2 read "Ztraceno RX: 3  TX: 0  TX odpovědi: 1  Neodesláno: 2". Zeros are
    // written out too; leaving the panel empty when nothing is lost is up to the caller.
    return context::tr("Ztraceno RX: %1  TX: %2  TX odpovědi: %3  Neodesláno: %4")
        .arg(received)
        .arg(sent)
        .arg(answers)
        .arg(given_up);
}

// Weighings the database refuses
inline QString unsaved_weighings(unsigned long long count, const QDateTime& since) {
    // Shows the time of day without the date, so a moment from the day before looks like one from
    // today. HH counts 24 hours with a leading zero: five past two in the afternoon is 14:05:00.
    return context::tr("Neuloženo: %1 od %2")
        .arg(count)
        .arg(QLocale().toString(since.time(), QStringLiteral("HH:mm:ss")));
}
inline QString database_refuses_caption() {
    return context::tr("Databáze neukládá vážení");
}
inline QString database_refuses_text(const QString& reason, const QString& spool_file) {
    // The reason comes from outside and may contain anything, so it shares one arg() call with the
    // file name; with chained calls a "%2" inside the reason would be replaced by the file name.
    return context::tr(
               "Databáze odmítá ukládat vážení:\n%1\n\nVážení se dál přijímají a ukládají do "
               "souboru %2; do databáze se zapíší v pořadí, v jakém byla zvážena, jakmile je "
               "databáze opět přijme. Počet čekajících ukazuje stavový řádek.")
        .arg(reason, spool_file);
}
// The central database server cannot be reached
inline QString server_unreachable(unsigned long long waiting) {
    return context::tr("Centrální databáze nedostupná – čeká %1 vážení").arg(waiting);
}
inline QString server_unreachable_caption() {
    return context::tr("Centrální databáze nedostupná");
}
inline QString server_unreachable_text(const QString& reason, const QString& spool_file) {
    // Unlike database_refuses_text, this one also tells the operator that just new references can
    // be started during the outage; reference_unverifiable_text explains the refusal for one whose
    // weighings still wait. The three have to change together if that rule does.
    return context::tr(
               "Centrální databázi nelze zastihnout:\n%1\n\nVážení se dál přijímají a ukládají "
               "do souboru %2. Program se k databázi sám znovu připojuje a vážení do ní zapíše v "
               "pořadí, v jakém byla zvážena. Počet čekajících ukazuje stavový řádek. Dokud "
               "databáze není dostupná, lze zahájit jen vážení nové reference.")
        .arg(reason, spool_file);
}
inline QString reference_unverifiable_text(const QString& reference) {
    return context::tr(
               "Centrální databáze je nedostupná. Vážení reference „%1“ čekají na uložení, a tak v "
               "ní lze pokračovat, až bude databáze opět dostupná. Nové vážení lze zahájit s jinou "
               "referencí.")
        .arg(reference);
}
inline QString database_silent_caption() {
    return context::tr("Databáze neodpovídá");
}
inline QString database_silent_text() {
    // For a question left without an answer, as opposed to a refusal or a lost server: whether the
    // reference is already stored stays unknown, so the text says that weighing did not start and
    // suggests another try.
    return context::tr(
        "Databáze neodpověděla včas, a tak nelze ověřit, zda reference už má uložené vážení. "
        "Vážení nebylo zahájeno. Zkuste START znovu za chvíli; trvá-li to, zkontrolujte, zda "
        "databázi nedrží jiný program.");
}
inline QString session_figures_unreadable_text() {
    return context::tr(
        "Dosavadní vážení reference se z databáze nepodařilo přečíst. Bez nich nelze "
        "pokračovat ve vážení ani změnit typ vážení; zkuste to znovu, až bude databáze "
        "dostupná.");
}
inline QString sessions_renamed_caption() {
    return context::tr("Reference přejmenována");
}
inline QString session_renamed_text(const QString& reference, const QString& stored_as) {
    // One arg() call for both names matters here. Chained, a reference "50%2" would first put a
    // second %2 into the text, and the next call would then overwrite both with the stored name.
    return context::tr(
               "Reference „%1“ zahájená v době, kdy centrální databáze nebyla dostupná, v databázi "
               "mezitím patří jinému vážení. Vážení byla uložena pod referencí „%2“.")
        .arg(reference, stored_as);
}
inline QString spool_unavailable_text(const QString& reason) {
    return context::tr(
               "Soubor pro vážení, která databáze odmítne uložit, nelze připravit. Taková vážení "
               "nebude kam uložit.\n\n%1")
        .arg(reason);
}

inline QString spool_damaged_caption() {
    return context::tr("Zásobník neuložených vážení poškozen");
}

// Backup
inline QString backup_caption() {
    return context::tr("Záloha databáze");
}
inline QString backup_question() {
    return context::tr("Opravdu chcete provést zálohu databáze?");
}
inline QString backup_refused() {
    return context::tr("Zálohu databáze nelze provést. Je zapnuto vážení !!!");
}
inline QString backup_failed(const QString& reason) {
    // The blank line sets the database's reason apart in the dialog; backup_failed_event carries
    // the same reason on one line for the log.
    return context::tr("Zálohu databáze se nepodařilo vytvořit.\n\n%1").arg(reason);
}
inline QString backup_done(const QString& target) {
    return context::tr("Záloha databáze byla uložena do souboru\n%1").arg(target);
}

// Seals of the records
inline QString seal_key_caption() {
    return context::tr("Klíč pečetí záznamů");
}
inline QString seal_key_unreadable(const QString& reason) {
    return context::tr(
               "Klíč pečetí záznamů nelze přečíst, program nelze spustit. Obnovte soubor klíče ze "
               "zálohy.\n\n%1")
        .arg(reason);
}
inline QString seal_key_missing_question(const QString& path) {
    // The text spells out what No and Yes lead to, so the caller's handling of the two answers
    // must match it: No ends the program, Yes makes a new key and leaves earlier seals
    // unverifiable.
    return context::tr(
               "Soubor klíče pečetí záznamů %1 chybí, ale databáze už obsahuje zapečetěné "
               "záznamy. Bez původního klíče je nelze ověřit.\n\nNe: program skončí, aby bylo "
               "možné soubor klíče obnovit ze zálohy.\nAno: vytvoří se nový klíč; dosud "
               "zapečetěné záznamy se budou při kontrole jevit jako změněné.")
        .arg(path);
}
inline QString seal_key_readable_by_others(const QString& path) {
    // States that the program does not start with such a key, so the caller has to end the
    // start-up after showing it.
    return context::tr(
               "Soubor klíče pečetí záznamů %1 mohou číst i jiní uživatelé počítače. Kdo klíč "
               "zná, může změněné záznamy zapečetit znovu, proto jím program nepečetí a "
               "nespustí se. Nastavte souboru práva jen pro uživatele programu (chmod 600) a "
               "zvažte, zda klíč někdo nezkopíroval.")
        .arg(path);
}
inline QString seal_key_replaced_event() {
    return context::tr(
        "Vytvořen nový klíč pečetí; záznamy zapečetěné dřívějším klíčem jím nelze ověřit.");
}

// Event log
inline QString program_start_event(const QString& identity) {
    return context::tr("Program spuštěn: %1").arg(identity);
}
inline QString program_end_event(const QString& identity) {
    return context::tr("Program ukončen: %1").arg(identity);
}
inline QString link_restored_event(const QString& port) {
    return context::tr("Adaptér %1 připojen.").arg(port);
}
inline QString link_open_failed_event(const QString& port, const QString& reason) {
    return context::tr("Adaptér %1 nelze připojit: %2").arg(port, reason);
}
inline QString link_lost_event(const QString& port) {
    return context::tr("Spojení s adaptérem %1 ztraceno.").arg(port);
}
inline QString session_start_event(int scale, const QString& reference, const QString& product,
                                   const QString& worker) {
    // The scale is a number and needs an arg() of its own, as the form with several arguments
    // takes strings. It fills %1; the second call then fills %2 to %4 in one pass, so a reference
    // "R%4" stays as typed. The text does not say that weighing started: that must come from the
    // kind of event it is recorded under.
    return context::tr("Váha %1, reference „%2“, výrobek „%3“, pracovník %4")
        .arg(scale)
        .arg(reference, product, worker);
}
inline QString session_stop_event(int scale, const QString& reference) {
    // The reference goes in last, so no later call searches it for markers. As with the start, the
    // wording alone does not tell a stop.
    return context::tr("Váha %1, reference „%2“").arg(scale).arg(reference);
}
inline QString closing_server_away() {
    // A fragment in lower case without a full stop, to be set into other text and not shown by
    // itself.
    return context::tr("server není dostupný");
}
inline QString backup_event(const QString& target) {
    return context::tr("Záloha uložena do souboru %1").arg(target);
}
inline QString backup_failed_event(const QString& reason) {
    return context::tr("Zálohu se nepodařilo vytvořit: %1").arg(reason);
}

inline QString events_action() {
    // The ampersand marks the next letter as the keyboard mnemonic; a translation has to place its
    // own and avoid a clash within the same menu.
    return context::tr("&Události");
}

// About
inline QString about_action() {
    return context::tr("O programu");
}
inline QString about_caption() {
    return context::tr("O programu");
}
inline QString about_text(const QString& version, const QString& revision, const QString& digest) {
    // The literals are joined before the lookup, so the blank after "SHA-256" is needed and the
    // whole is one translation key. The digest gets a line to itself because it is long and meant
    // for comparing.
    return context::tr("Quilm – kontrola hmotnosti balení\n\nVerze: %1\nRevize zdrojů: %2\nSHA-256 "
                       "spuštěného programu:\n%3")
        .arg(version, revision, digest);
}

} // namespace quilm::console_text
