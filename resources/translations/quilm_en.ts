<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="cs_CZ">
<context>
    <name>TForm1</name>
    <message>
        <source>Quilm - kontrola procesu</source>
        <translation>Quilm - process control</translation>
    </message>
    <message>
        <source>Váha</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Váha číslo: </source>
        <translation>Scale number: </translation>
    </message>
    <message>
        <source>Váha %1</source>
        <translation>Scale %1</translation>
    </message>
    <message>
        <source>START</source>
        <translation>START</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>STOP</translation>
    </message>
    <message>
        <source>KOMUNIKACE</source>
        <translation>COMMUNICATION</translation>
    </message>
    <message>
        <source>Terminal komunikuje.</source>
        <translation>Terminal communicates.</translation>
    </message>
    <message>
        <source>Terminal nekomunikuje!!!</source>
        <translation>Terminal does not communicate!!!</translation>
    </message>
    <message>
        <source>0,0g</source>
        <translation>0.0g</translation>
    </message>
    <message>
        <source>Adaptér není připojen!!!</source>
        <translation>The adapter is not connected!!!</translation>
    </message>
    <message>
        <source>Mimo rozsah:</source>
        <translation>Out of range:</translation>
    </message>
    <message>
        <source>zastaveno</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>průběžné vážení</source>
        <translation>continuous weighing</translation>
    </message>
    <message>
        <source>výběr %1: %2 z %3</source>
        <translation>sample %1: %2 of %3</translation>
    </message>
    <message>
        <source>čeká na potvrzení</source>
        <translation>waiting for confirmation</translation>
    </message>
    <message>
        <source>výběr %1: vyhovuje</source>
        <translation>sample %1: passes</translation>
    </message>
    <message>
        <source>výběr %1: nevyhovuje</source>
        <translation>sample %1: fails</translation>
    </message>
    <message>
        <source>Váha %1 · %2</source>
        <translation>Scale %1 · %2</translation>
    </message>
    <message>
        <source>%1 ks · pod T1: %2</source>
        <translation>%1 pcs · under T1: %2</translation>
    </message>
    <message>
        <source>průměr %1</source>
        <translation>mean %1</translation>
    </message>
    <message>
        <source>průměr %1 · mimo: %2</source>
        <translation>mean %1 · out: %2</translation>
    </message>
    <message>
        <source>Chyba čtení INI souboru</source>
        <translation>INI file read error</translation>
    </message>
    <message>
        <source>V souboru %1 nelze přečíst číslo programu (sekce PROGRAM, klíč CISLO) !!!</source>
        <translation>The program number cannot be read from the file %1 (section PROGRAM, key CISLO) !!!</translation>
    </message>
    <message>
        <source>V souboru %1 je neznámé pravidlo záporné odchylky TNE=%2 (sekce PROGRAM). Výrobky počítají odchylku podle pravidla programu; tabulku směrnice vybere TNE=SMERNICE.</source>
        <translation>The file %1 names an unknown rule of the negative error TNE=%2 (section PROGRAM). The products compute the error by the program&apos;s rule; TNE=SMERNICE selects the directive&apos;s table.</translation>
    </message>
    <message>
        <source>Databázi nelze otevřít, program nelze spustit.

%1</source>
        <translation>The database cannot be opened; the program cannot start.

%1</translation>
    </message>
    <message>
        <source>Nastavení linky</source>
        <translation>Line settings</translation>
    </message>
    <message>
        <source>Pro program %1 není v databázi nastavena žádná povolená váha.

Port adaptéru USB-CAN a váhy nastavíte v nabídce „Databáze“ → „Nastavení váh“. Nastavení se načte při příštím spuštění programu.</source>
        <translation>The database has no enabled scale for program %1.

The USB-CAN adapter port and the scales are set in the menu &quot;Database&quot; → &quot;Scale settings&quot;. The settings are read at the next start of the program.</translation>
    </message>
    <message>
        <source>Ukončení programu</source>
        <translation>Exiting the program</translation>
    </message>
    <message>
        <source>Vážení stále běží (váhy č. %1). Opravdu chcete ukončit program?

Vážení se zastaví jako tlačítkem STOP.</source>
        <translation>Weighing is still running (scales no. %1). Do you really want to exit the program?

The weighing is stopped as by the STOP button.</translation>
    </message>
    <message>
        <source>Opravdu chcete zastavit proces měření???</source>
        <translation>Do you really want to stop the measuring???</translation>
    </message>
    <message>
        <source>Zastavení měření.</source>
        <translation>Stopping the measuring.</translation>
    </message>
    <message>
        <source>Nelze zapnout měření!!! Nejsou vybrány všechny zadávací pole.</source>
        <translation>Cannot start the measuring!!! Not all input fields are chosen.</translation>
    </message>
    <message>
        <source>Nelze zapnout měření</source>
        <translation>Cannot start the measuring</translation>
    </message>
    <message>
        <source>Zopakujte výběr hodnot pro vážení !!!</source>
        <translation>Choose the values for the weighing again !!!</translation>
    </message>
    <message>
        <source>Chyba výběru</source>
        <translation>Selection error</translation>
    </message>
    <message>
        <source>Reference již existuje v databázi!!!   Zvolte jinou referenci nebo data totožná s již existující referencí.</source>
        <translation>The reference already exists in the database!!!   Choose another reference or the same data as the existing reference.</translation>
    </message>
    <message>
        <source>Chyba reference</source>
        <translation>Reference error</translation>
    </message>
    <message>
        <source>Statistická přejímka</source>
        <translation>Statistical acceptance</translation>
    </message>
    <message>
        <source>Max. hod.produkce %1 nevybírá žádný plán statistické přejímky (plány jsou pro %2 až %3 ks).
Měření běží jen jako průběžné vážení, navážky pro stat. přejímku nelze zapnout.</source>
        <translation>Max. hourly output %1 selects no plan of the statistical acceptance (the plans are for %2 to %3 pcs).
The measuring runs as continuous weighing only; weighings for the statistical acceptance cannot be switched on.</translation>
    </message>
    <message>
        <source>Navážky nelze zapnout: Max. hod.produkce %1 nevybírá žádný plán přejímky.</source>
        <translation>Sample weighings cannot be switched on: max. hourly output %1 selects no acceptance plan.</translation>
    </message>
    <message>
        <source>Komunikační port připojen</source>
        <translation>Communication port connected</translation>
    </message>
    <message>
        <source>CHYBA!! Komunikační port není připojen!!!!</source>
        <translation>ERROR!! The communication port is not connected!!!!</translation>
    </message>
    <message>
        <source>Nelze připojit komunikační port</source>
        <translation>Cannot connect the communication port</translation>
    </message>
    <message>
        <source>Chyba přípojení adaptéru</source>
        <translation>Adapter connection error</translation>
    </message>
    <message>
        <source>CHYBA!! Adaptér nepotvrzuje zprávy!!!!</source>
        <translation>ERROR!! The adapter does not confirm messages!!!!</translation>
    </message>
    <message>
        <source>Ztraceno RX: %1  TX: %2  TX odpovědi: %3  Neodesláno: %4</source>
        <translation>Lost RX: %1  TX: %2  TX answers: %3  Not sent: %4</translation>
    </message>
    <message>
        <source>Databáze neukládá vážení</source>
        <translation>The database does not store weighings</translation>
    </message>
    <message>
        <source>Databáze odmítá ukládat vážení:
%1

Vážení se dál přijímají a ukládají do souboru %2; do databáze se zapíší v pořadí, v jakém byla zvážena, jakmile je databáze opět přijme. Počet čekajících ukazuje stavový řádek.</source>
        <translation>The database refuses to store weighings:
%1

Weighings are still taken and kept in the file %2; they are written into the database in the order they were weighed as soon as the database takes them again. The status bar shows how many are waiting.</translation>
    </message>
    <message>
        <source>Centrální databáze nedostupná – čeká %1 vážení</source>
        <translation>Central database unreachable – %1 weighings waiting</translation>
    </message>
    <message>
        <source>Centrální databáze nedostupná</source>
        <translation>Central database unreachable</translation>
    </message>
    <message>
        <source>Centrální databázi nelze zastihnout:
%1

Vážení se dál přijímají a ukládají do souboru %2. Program se k databázi sám znovu připojuje a vážení do ní zapíše v pořadí, v jakém byla zvážena. Počet čekajících ukazuje stavový řádek. Dokud databáze není dostupná, lze zahájit jen vážení nové reference.</source>
        <translation>The central database cannot be reached:
%1

Weighings are still taken and kept in the file %2. The program connects to the database again by itself and writes the weighings into it in the order they were weighed. The status bar shows how many are waiting. While the database cannot be reached, only a session with a new reference can be started.</translation>
    </message>
    <message>
        <source>Centrální databáze je nedostupná. Vážení reference „%1“ čekají na uložení, a tak v ní lze pokračovat, až bude databáze opět dostupná. Nové vážení lze zahájit s jinou referencí.</source>
        <translation>The central database cannot be reached. The weighings of the reference &quot;%1&quot; are waiting to be stored, so it can be continued once the database can be reached again. A new session can be started with another reference.</translation>
    </message>
    <message>
        <source>Reference přejmenována</source>
        <translation>Reference renamed</translation>
    </message>
    <message>
        <source>Reference „%1“ zahájená v době, kdy centrální databáze nebyla dostupná, v databázi mezitím patří jinému vážení. Vážení byla uložena pod referencí „%2“.</source>
        <translation>The reference &quot;%1&quot;, started while the central database could not be reached, meanwhile belongs to another session in the database. The weighings were stored under the reference &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Soubor pro vážení, která databáze odmítne uložit, nelze připravit. Taková vážení nebude kam uložit.

%1</source>
        <translation>The file for the weighings the database refuses cannot be prepared. Such weighings will have nowhere to go.

%1</translation>
    </message>
    <message>
        <source>Záloha databáze</source>
        <translation>Database backup</translation>
    </message>
    <message>
        <source>Opravdu chcete provést zálohu databáze?</source>
        <translation>Do you really want to back up the database?</translation>
    </message>
    <message>
        <source>Zálohu databáze nelze provést. Je zapnuto vážení !!!</source>
        <translation>The database cannot be backed up. Weighing is running !!!</translation>
    </message>
    <message>
        <source>Zálohu databáze se nepodařilo vytvořit.

%1</source>
        <translation>The database backup could not be made.

%1</translation>
    </message>
    <message>
        <source>Záloha databáze byla uložena do souboru
%1</source>
        <translation>The database backup was saved to the file
%1</translation>
    </message>
    <message>
        <source>Klíč pečetí záznamů</source>
        <translation>Record seal key</translation>
    </message>
    <message>
        <source>Klíč pečetí záznamů nelze přečíst, program nelze spustit. Obnovte soubor klíče ze zálohy.

%1</source>
        <translation>The record seal key cannot be read; the program cannot start. Restore the key file from a backup.

%1</translation>
    </message>
    <message>
        <source>Soubor klíče pečetí záznamů %1 chybí, ale databáze už obsahuje zapečetěné záznamy. Bez původního klíče je nelze ověřit.

Ne: program skončí, aby bylo možné soubor klíče obnovit ze zálohy.
Ano: vytvoří se nový klíč; dosud zapečetěné záznamy se budou při kontrole jevit jako změněné.</source>
        <translation>The record seal key file %1 is missing, but the database already holds sealed records. Without the original key they cannot be verified.

No: the program ends so that the key file can be restored from a backup.
Yes: a new key is created; the records sealed so far will show as changed when checked.</translation>
    </message>
    <message>
        <source>Vytvořen nový klíč pečetí; záznamy zapečetěné dřívějším klíčem jím nelze ověřit.</source>
        <translation>A new seal key was created; records sealed with the earlier key cannot be verified with it.</translation>
    </message>
    <message>
        <source>Program spuštěn: %1</source>
        <translation>Program started: %1</translation>
    </message>
    <message>
        <source>Program ukončen: %1</source>
        <translation>Program ended: %1</translation>
    </message>
    <message>
        <source>Adaptér %1 připojen.</source>
        <translation>Adapter %1 connected.</translation>
    </message>
    <message>
        <source>Adaptér %1 nelze připojit: %2</source>
        <translation>Adapter %1 cannot be connected: %2</translation>
    </message>
    <message>
        <source>Spojení s adaptérem %1 ztraceno.</source>
        <translation>Connection to adapter %1 lost.</translation>
    </message>
    <message>
        <source>Váha %1, reference „%2“, výrobek „%3“, pracovník %4</source>
        <translation>Scale %1, reference “%2”, product “%3”, worker %4</translation>
    </message>
    <message>
        <source>Váha %1, reference „%2“</source>
        <translation>Scale %1, reference “%2”</translation>
    </message>
    <message>
        <source>Záloha uložena do souboru %1</source>
        <translation>Backup saved to the file %1</translation>
    </message>
    <message>
        <source>Zálohu se nepodařilo vytvořit: %1</source>
        <translation>The backup could not be made: %1</translation>
    </message>
    <message>
        <source>&amp;Události</source>
        <translation>&amp;Events</translation>
    </message>
    <message>
        <source>O programu</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Quilm – kontrola hmotnosti balení

Verze: %1
Revize zdrojů: %2
SHA-256 spuštěného programu:
%3</source>
        <translation>Quilm – package weight control

Version: %1
Source revision: %2
SHA-256 of the running program:
%3</translation>
    </message>
    <message>
        <source>Soubor klíče pečetí záznamů %1 mohou číst i jiní uživatelé počítače. Kdo klíč zná, může změněné záznamy zapečetit znovu, proto jím program nepečetí a nespustí se. Nastavte souboru práva jen pro uživatele programu (chmod 600) a zvažte, zda klíč někdo nezkopíroval.</source>
        <translation>Other users of the computer may read the record seal key file %1. Whoever knows the key can seal changed records again, so the program does not seal with it and does not start. Give the file rights for the program&apos;s user only (chmod 600) and consider whether somebody has copied the key.</translation>
    </message>
    <message>
        <source>server není dostupný</source>
        <translation>the server cannot be reached</translation>
    </message>
    <message>
        <source>Nelze číst ze souboru %1 !!!</source>
        <translation>Cannot read from the file %1 !!!</translation>
    </message>
    <message>
        <source>Neuloženo: %1 od %2</source>
        <translation>Unsaved: %1 since %2</translation>
    </message>
    <message>
        <source>Zásobník neuložených vážení poškozen</source>
        <translation>Spool of unsaved weighings damaged</translation>
    </message>
    <message>
        <source>Databáze neodpovídá</source>
        <translation>The database does not answer</translation>
    </message>
    <message>
        <source>Databáze neodpověděla včas, a tak nelze ověřit, zda reference už má uložené vážení. Vážení nebylo zahájeno. Zkuste START znovu za chvíli; trvá-li to, zkontrolujte, zda databázi nedrží jiný program.</source>
        <translation>The database did not answer in time, so whether the reference already has stored weighings cannot be checked. The weighing was not started. Press START again in a moment; if this goes on, check whether another program holds the database.</translation>
    </message>
    <message>
        <source>Dosavadní vážení reference se z databáze nepodařilo přečíst. Bez nich nelze pokračovat ve vážení ani změnit typ vážení; zkuste to znovu, až bude databáze dostupná.</source>
        <translation>The reference&apos;s weighings so far could not be read from the database. Without them the weighing cannot be continued nor its weighing type changed; try again once the database is available.</translation>
    </message>
</context>
<context>
    <name>TProtokol</name>
    <message>
        <source>Protokoly</source>
        <translation>Protocols</translation>
    </message>
    <message>
        <source>Protokol z vážení</source>
        <translation>Weighing protocol</translation>
    </message>
    <message>
        <source>Dotazy do DB</source>
        <translation>Database queries</translation>
    </message>
    <message>
        <source>Výběr vážení pro vyhodnocení</source>
        <translation>Choice of the session to evaluate</translation>
    </message>
    <message>
        <source>Podle reference</source>
        <translation>By reference</translation>
    </message>
    <message>
        <source>Podle výrobku</source>
        <translation>By product</translation>
    </message>
    <message>
        <source>Podle EAN</source>
        <translation>By EAN</translation>
    </message>
    <message>
        <source>Podle výroní šarže</source>
        <translation>By production batch</translation>
    </message>
    <message>
        <source>Omezit výběr datumem OD - DO</source>
        <translation>Limit the choice to dates FROM - TO</translation>
    </message>
    <message>
        <source>OD</source>
        <translation>FROM</translation>
    </message>
    <message>
        <source>DO</source>
        <translation>TO</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Reference</translation>
    </message>
    <message>
        <source>Výpočet</source>
        <translation>Compute</translation>
    </message>
    <message>
        <source>Vytisknout…</source>
        <translation>Print…</translation>
    </message>
    <message>
        <source>Tisk protokolu</source>
        <translation>Printing the protocol</translation>
    </message>
    <message>
        <source>Protokol nelze vytisknout na tiskárně %1.</source>
        <translation>The protocol cannot be printed on the printer %1.</translation>
    </message>
    <message>
        <source>Hledat</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Hledaný text; Enter nebo „Hledat“ vypíše nalezená vážení</source>
        <translation>The text searched for; Enter or &quot;Search&quot; lists the sessions found</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Váha</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Výrobek</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Počet vážení</source>
        <translation>Weighings</translation>
    </message>
    <message>
        <source>Kód EAN</source>
        <translation>EAN code</translation>
    </message>
    <message>
        <source>Šarže</source>
        <translation>Batch</translation>
    </message>
    <message>
        <source>Nebyl nalezen záznam</source>
        <translation>No record found</translation>
    </message>
    <message>
        <source>Žádný záznam podle zadané REFERENCE nebyl nalezen. Zkuste znovu zadat referenci.</source>
        <translation>No record with the REFERENCE given was found. Try entering the reference again.</translation>
    </message>
    <message>
        <source>Chyba statistické přejímky</source>
        <translation>Statistical acceptance error</translation>
    </message>
    <message>
        <source>Hlavička vážení nemá ve sloupci „%1“ platnou hodnotu.</source>
        <translation>The session header has no valid value in the column &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Základní hodnoty výrobku</source>
        <translation>Basic product values</translation>
    </message>
    <message>
        <source>Qn:</source>
        <translation>Qn:</translation>
    </message>
    <message>
        <source>Tára:</source>
        <translation>Tare:</translation>
    </message>
    <message>
        <source>PZO:</source>
        <translation>TNE:</translation>
    </message>
    <message>
        <source>Velikost šarže</source>
        <translation>Batch size</translation>
    </message>
    <message>
        <source>Pracovník</source>
        <translation>Worker</translation>
    </message>
    <message>
        <source>Směna</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>Váha č.</source>
        <translation>Scale no.</translation>
    </message>
    <message>
        <source>Hodnoty průběžného vážení</source>
        <translation>Continuous weighing values</translation>
    </message>
    <message>
        <source>Počet vážení:</source>
        <translation>Weighings:</translation>
    </message>
    <message>
        <source>Průměr vážení Qn:</source>
        <translation>Mean weight Qn:</translation>
    </message>
    <message>
        <source>Odchylka průměru-Qn</source>
        <translation>Mean minus Qn</translation>
    </message>
    <message>
        <source>Počet vážení pod PZO:</source>
        <translation>Weighings under TNE:</translation>
    </message>
    <message>
        <source>Celkový čas vážení:</source>
        <translation>Total weighing time:</translation>
    </message>
    <message>
        <source>Min. hodnota</source>
        <translation>Min. value</translation>
    </message>
    <message>
        <source>Max. hodnota</source>
        <translation>Max. value</translation>
    </message>
    <message>
        <source>Počet korekcí:</source>
        <translation>Corrections:</translation>
    </message>
    <message>
        <source>Počet vážení pod T2:</source>
        <translation>Weighings under T2:</translation>
    </message>
    <message>
        <source>Směrodatná odchylka s:</source>
        <translation>Standard deviation s:</translation>
    </message>
    <message>
        <source>Podíl pod T1:</source>
        <translation>Share under T1:</translation>
    </message>
    <message>
        <source>Cpk vůči T1:</source>
        <translation>Cpk against T1:</translation>
    </message>
    <message>
        <source>Pravidla ℮:</source>
        <translation>℮ rules:</translation>
    </message>
    <message>
        <source>Hodnoty vážení statistické přejímky</source>
        <translation>Statistical acceptance values</translation>
    </message>
    <message>
        <source>Max. hod.produkce</source>
        <translation>Max. hourly output</translation>
    </message>
    <message>
        <source>Dávka</source>
        <translation>Lot</translation>
    </message>
    <message>
        <source>Výběr č. 1</source>
        <translation>Sample no. 1</translation>
    </message>
    <message>
        <source>Výběr č. 2</source>
        <translation>Sample no. 2</translation>
    </message>
    <message>
        <source>Počet balení pod PZO:</source>
        <translation>Packages under TNE:</translation>
    </message>
    <message>
        <source>Zamítací kritérium: &gt;=  </source>
        <translation>Rejection criterion: &gt;=  </translation>
    </message>
    <message>
        <source>Zamítací kritérium: &gt;= </source>
        <translation>Rejection criterion: &gt;= </translation>
    </message>
    <message>
        <source>Podmínka &apos;e&apos; :</source>
        <translation>Condition &apos;e&apos; :</translation>
    </message>
    <message>
        <source>S= </source>
        <translation>S= </translation>
    </message>
    <message>
        <source>Průměr balení:    </source>
        <translation>Package mean:    </translation>
    </message>
    <message>
        <source>Výsledek kontroly:</source>
        <translation>Inspection result:</translation>
    </message>
    <message>
        <source>Statistika</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Operativní</source>
        <translation>Operative</translation>
    </message>
    <message>
        <source>Nedestruktivní e.</source>
        <translation>Non-destructive e.</translation>
    </message>
    <message>
        <source>TISK</source>
        <translation>PRINT</translation>
    </message>
    <message>
        <source>+Graf</source>
        <translation>+Graph</translation>
    </message>
    <message>
        <source>Databázový dotaz</source>
        <translation>Database query</translation>
    </message>
    <message>
        <source>Pošli dotaz do DB</source>
        <translation>Send the query to the DB</translation>
    </message>
    <message>
        <source>Databázový dotaz je prázdný.</source>
        <translation>The database query is empty.</translation>
    </message>
    <message>
        <source>Pčet záznamů:  </source>
        <translation>Records:  </translation>
    </message>
    <message>
        <source>Provedeno.</source>
        <translation>Done.</translation>
    </message>
    <message>
        <source>Provedeno, změněno záznamů:  </source>
        <translation>Done, records changed:  </translation>
    </message>
    <message>
        <source>%1 → %2</source>
        <translation>%1 → %2</translation>
    </message>
    <message>
        <source>Reference „%1“, soubor %2, %3, pečeť %4</source>
        <translation>Reference “%1”, file %2, %3, seal %4</translation>
    </message>
    <message>
        <source>záhlaví relace</source>
        <translation>session header</translation>
    </message>
    <message>
        <source>událost č. %1</source>
        <translation>event no. %1</translation>
    </message>
    <message>
        <source>vážení č. %1</source>
        <translation>weighing no. %1</translation>
    </message>
    <message>
        <source>navážka %1, vážení č. %2</source>
        <translation>sample %1, weighing no. %2</translation>
    </message>
    <message>
        <source>Záznamy nelze ověřit: %1</source>
        <translation>Records cannot be verified: %1</translation>
    </message>
    <message>
        <source>Záznamy neporušené</source>
        <translation>Records intact</translation>
    </message>
    <message>
        <source>nezapečetěno</source>
        <translation>not sealed</translation>
    </message>
    <message>
        <source>Záznamy nelze ověřit: chybí klíč pečetí</source>
        <translation>Records cannot be verified: the seal key is missing</translation>
    </message>
    <message>
        <source>Záznamy byly změněny: %1</source>
        <translation>Records were changed: %1</translation>
    </message>
    <message>
        <source> (první: %1)</source>
        <translation> (first: %1)</translation>
    </message>
    <message>
        <source>Záznamů uložených před zahájením pečetění: %1</source>
        <translation>Records stored before sealing began: %1</translation>
    </message>
    <message>
        <source>Databáze dotaz neprovedla: %1</source>
        <translation>The database did not run the query: %1</translation>
    </message>
    <message>
        <source>odmítnuto: %1</source>
        <translation>refused: %1</translation>
    </message>
    <message>
        <source>Záznamy byly změněny: záhlaví relace má ve sloupci „%1“ hodnotu „%2“, která není celé číslo.</source>
        <translation>Records were changed: the session header holds “%2” in the column “%1”, which is not a whole number.</translation>
    </message>
    <message>
        <source>uzavření relace (vážení: %1)</source>
        <translation>session closing (weighings: %1)</translation>
    </message>
    <message>
        <source>Záznamy byly změněny: relace „%1“ chybí – protokol událostí ji uvádí (START %2), ale její záznamy v databázi nejsou.</source>
        <translation>Records were changed: session “%1” is missing – the event log names it (START %2), but its records are not in the database.</translation>
    </message>
    <message>
        <source>chybí vážení</source>
        <translation>weighings missing</translation>
    </message>
    <message>
        <source> (pozor: soubor klíče pečetí mohou číst i jiní uživatelé)</source>
        <translation> (warning: other users may read the seal key file)</translation>
    </message>
    <message>
        <source>Záznamy byly změněny: relace chybí</source>
        <translation>Records were changed: session missing</translation>
    </message>
</context>
<context>
    <name>TUdalosti</name>
    <message>
        <source>Čas</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Druh</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Událost</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>Události</source>
        <translation>Events</translation>
    </message>
    <message>
        <source>Všechny druhy</source>
        <translation>All kinds</translation>
    </message>
    <message>
        <source>Zobrazit</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>OD</source>
        <translation>FROM</translation>
    </message>
    <message>
        <source>DO</source>
        <translation>TO</translation>
    </message>
    <message>
        <source>Načítá se…</source>
        <translation>Loading…</translation>
    </message>
</context>
<context>
    <name>TVahy_nastaveni</name>
    <message>
        <source>Nastavení váh</source>
        <translation>Scale settings</translation>
    </message>
    <message>
        <source>Váhy + Program</source>
        <translation>Scales + Program</translation>
    </message>
    <message>
        <source>Výběr tabulky</source>
        <translation>Table choice</translation>
    </message>
    <message>
        <source>Potvrzení</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Smazat záznam?</source>
        <translation>Delete the record?</translation>
    </message>
</context>
<context>
    <name>Tpracovnici</name>
    <message>
        <source>Pracovníci</source>
        <translation>Workers</translation>
    </message>
    <message>
        <source>Pracovník</source>
        <translation>Worker</translation>
    </message>
    <message>
        <source>Osobní číslo</source>
        <translation>Personal number</translation>
    </message>
    <message>
        <source>Jméno</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>Příjmení</source>
        <translation>Surname</translation>
    </message>
    <message>
        <source>Funkce</source>
        <translation>Job</translation>
    </message>
    <message>
        <source>Os. číslo</source>
        <translation>Pers. no.</translation>
    </message>
    <message>
        <source>Opravdu chcete smazat pracovníka v databázi?</source>
        <translation>Do you really want to delete the worker in the database?</translation>
    </message>
</context>
<context>
    <name>Tvyrobky</name>
    <message>
        <source>Výrobky</source>
        <translation>Products</translation>
    </message>
    <message>
        <source>Parametry</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Kód EAN</source>
        <translation>EAN code</translation>
    </message>
    <message>
        <source>Hmotnost suroviny Qn</source>
        <translation>Content weight Qn</translation>
    </message>
    <message>
        <source>Záporná odchylka</source>
        <translation>Negative error</translation>
    </message>
    <message>
        <source>Tára (hmotnost krabičky)</source>
        <translation>Tare (weight of the box)</translation>
    </message>
    <message>
        <source>Název výrobku</source>
        <translation>Product name</translation>
    </message>
    <message>
        <source>Vypočti odchylku</source>
        <translation>Compute the error</translation>
    </message>
    <message>
        <source>Výrobek název</source>
        <translation>Product name</translation>
    </message>
    <message>
        <source>Surovina Qn</source>
        <translation>Content Qn</translation>
    </message>
    <message>
        <source>Záporná odchylka PZO</source>
        <translation>Tolerable negative error TNE</translation>
    </message>
    <message>
        <source>Tára (obal)</source>
        <translation>Tare (packaging)</translation>
    </message>
    <message>
        <source>Opravdu chcete smazat výrobek v databázi??</source>
        <translation>Do you really want to delete the product in the database??</translation>
    </message>
</context>
<context>
    <name>acceptance_evaluation</name>
    <message>
        <source>Špatný počet návažek prvního výběru. Upravte počet návažek</source>
        <translation>Wrong number of weighings in the first sample. Adjust the number of weighings</translation>
    </message>
    <message>
        <source>Počet neshodných balení prvního výběru je nad zamítací kritérium.</source>
        <translation>The number of nonconforming packages of the first sample is above the rejection criterion.</translation>
    </message>
    <message>
        <source>Špatný počet návažek druhého výběru. Upravte počet návažek</source>
        <translation>Wrong number of weighings in the second sample. Adjust the number of weighings</translation>
    </message>
    <message>
        <source>Počet neshodných balení druhého výběru je nad zamítací kritérium.</source>
        <translation>The number of nonconforming packages of the second sample is above the rejection criterion.</translation>
    </message>
    <message>
        <source>Podmínka přejímky X &gt;= Qn - %1s   není splněna !!!</source>
        <translation>The acceptance condition X &gt;= Qn - %1s   is not met !!!</translation>
    </message>
    <message>
        <source>Max. hod. produkce %1 neleží v rozsahu plánu statistické přejímky (100 až 100000). Přejímku nelze vyhodnotit.</source>
        <translation>Max. hourly output %1 lies outside the range of the statistical acceptance plan (100 to 100000). The acceptance cannot be evaluated.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>aktivuj_pole_vah</name>
    <message>
        <source>Chyba čtení záznamu DB program_nastavení!!!</source>
        <translation>Error reading the DB record program_nastavení!!!</translation>
    </message>
    <message>
        <source>Chyba čtení nastavení programu!!!</source>
        <translation>Error reading the program settings!!!</translation>
    </message>
    <message>
        <source>Program %1</source>
        <translation>Program %1</translation>
    </message>
    <message>
        <source>Váha %1 (řádek %2)</source>
        <translation>Scale %1 (row %2)</translation>
    </message>
    <message>
        <source>Uzel CAN %1: váhy %2</source>
        <translation>CAN node %1: scales %2</translation>
    </message>
    <message>
        <source>Váha  </source>
        <translation>Scale  </translation>
    </message>
    <message>
        <source>V nastavení chybí hodnoty; místo nich se použije 0 nebo prázdný text:
</source>
        <translation>Values are missing in the settings; 0 or an empty text is used instead:
</translation>
    </message>
    <message>
        <source>Neúplné nastavení</source>
        <translation>Incomplete settings</translation>
    </message>
    <message>
        <source>Více povolených váh má stejný uzel CAN (Vaha_ID_CAN). Zprávy terminálu dostane jen první z nich, ostatní nebudou vážit:
</source>
        <translation>Several enabled scales have the same CAN node (Vaha_ID_CAN). Only the first of them gets the terminal&apos;s messages; the others will not weigh:
</translation>
    </message>
    <message>
        <source>Chybné nastavení váh</source>
        <translation>Wrong scale settings</translation>
    </message>
</context>
<context>
    <name>background_reader</name>
    <message>
        <source>Databáze neodpověděla do %1 s.</source>
        <translation>The database did not answer within %1 s.</translation>
    </message>
</context>
<context>
    <name>command_line</name>
    <message>
        <source>neznámá</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>quilm %1 (revize %2)
</source>
        <translation>quilm %1 (revision %2)
</translation>
    </message>
    <message>
        <source>Použití: quilm [--help | --version]
Pracovní složka je aktuální adresář; nastavení čte z XLS_INI/inicializace.ini v ní (PROGRAM/CISLO: číslo linky).
Bez sekce DATABAZE je databází XLS_INI/quilm.db; port adaptéru a váhy se nastaví v okně Databáze → Nastavení váh.
</source>
        <translation>Usage: quilm [--help | --version]
The working folder is the current directory; the settings are read from XLS_INI/inicializace.ini in it (PROGRAM/CISLO: the line number).
Without a DATABAZE section the database is XLS_INI/quilm.db; the adapter port and the scales are set in the window Database → Scale settings.
</translation>
    </message>
</context>
<context>
    <name>data_modul</name>
    <message>
        <source>Databáze %1: %2</source>
        <translation>Database %1: %2</translation>
    </message>
    <message>
        <source>Pečetění záznamů zahájeno.</source>
        <translation>Sealing of records started.</translation>
    </message>
    <message>
        <source>Sepsány relace uložené před zahájením pečetění: %1.</source>
        <translation>Sessions stored before sealing began listed: %1.</translation>
    </message>
    <message>
        <source>Značka zahájení pečetění v databázi chyběla a byla zapsána znovu; relace bez pečetí se jeví jako změněné.</source>
        <translation>The mark of the start of sealing was missing from the database and has been written again; sessions without seals read as changed.</translation>
    </message>
</context>
<context>
    <name>database_writer</name>
    <message>
        <source>Spojení se serverem bylo přerušeno.</source>
        <translation>The connection to the server was broken.</translation>
    </message>
    <message>
        <source>Server %1 je původní primární server, který se vrátil po převzetí provozu jiným serverem (časová osa %2, vážení se naposledy ukládala na časové ose %3). Vážení se do něj neukládají; čekají v zásobníku, dokud se program nespojí s aktuálním primárním serverem.</source>
        <translation>Server %1 is the former primary server, back after another server took over (timeline %2; weighings were last stored on timeline %3). No weighings are stored on it; they wait in the spool until the program reaches the current primary server.</translation>
    </message>
    <message>
        <source>Nelze zapsat, ke kterému serveru se vážení ukládají (soubor %1).</source>
        <translation>Cannot write down which server the weighings are stored on (file %1).</translation>
    </message>
</context>
<context>
    <name>dialogs</name>
    <message>
        <source>Quilm</source>
        <translation>Quilm</translation>
    </message>
    <message>
        <source>

(další chyby: %1)</source>
        <translation>

(further errors: %1)</translation>
    </message>
    <message>
        <source>Neznámá chyba programu.</source>
        <translation>Unknown program error.</translation>
    </message>
</context>
<context>
    <name>e_verdict</name>
    <message>
        <source>splněno</source>
        <translation>met</translation>
    </message>
    <message>
        <source>nesplněno</source>
        <translation>not met</translation>
    </message>
    <message>
        <source>nelze posoudit</source>
        <translation>cannot be judged</translation>
    </message>
    <message>
        <source>méně než 30 balení</source>
        <translation>fewer than 30 packages</translation>
    </message>
    <message>
        <source>průměr pod Qn</source>
        <translation>mean below Qn</translation>
    </message>
    <message>
        <source>podíl pod T1 nad 2,5 %</source>
        <translation>share under T1 above 2.5 %</translation>
    </message>
    <message>
        <source>balení pod T2</source>
        <translation>package under T2</translation>
    </message>
    <message>
        <source>℮ %1</source>
        <translation>℮ %1</translation>
    </message>
    <message>
        <source>℮ %1: %2</source>
        <translation>℮ %1: %2</translation>
    </message>
    <message>
        <source>℮ %1 (%2)</source>
        <translation>℮ %1 (%2)</translation>
    </message>
</context>
<context>
    <name>engine</name>
    <message>
        <source>Soubor neexistuje.</source>
        <translation>The file does not exist.</translation>
    </message>
    <message>
        <source>Databáze v paměti nemá druhé spojení pro čtení.</source>
        <translation>A database in memory has no second connection for reading.</translation>
    </message>
    <message>
        <source>Cesta k souboru databáze není nastavena.</source>
        <translation>The path of the database file is not set.</translation>
    </message>
    <message>
        <source>Soubor %1 nelze zkopírovat: %2</source>
        <translation>The file %1 cannot be copied: %2</translation>
    </message>
    <message>
        <source>Databázi právě používá jiný program, záloha by nebyla úplná. Zkuste to znovu.</source>
        <translation>Another program is using the database right now; the backup would not be complete. Try again.</translation>
    </message>
    <message>
        <source>Ovladač databáze „%1“ není podporován (možnosti: QSQLITE, QODBC, QPSQL).</source>
        <translation>The database driver &quot;%1&quot; is not supported (choices: QSQLITE, QODBC, QPSQL).</translation>
    </message>
</context>
<context>
    <name>engine_postgres</name>
    <message>
        <source>Databáze %1 nemá tabulku vazeni_poradi, která drží pořadí uložených vážení. Tabulky si Quilm zakládá sám v prázdné databázi.</source>
        <translation>The database %1 has no table vazeni_poradi, which keeps the order of the stored weighings. Quilm creates its tables itself in an empty database.</translation>
    </message>
    <message>
        <source>Stránka dotazů se k databázi %1 přihlašuje jako role %2, která uložené záznamy smí jen číst; přihlášení se nezdařilo: %3 Správce serveru roli přihlášení povolí (heslo v souboru .pgpass nebo pravidlo v pg_hba.conf).</source>
        <translation>The query page signs in to the database %1 as the role %2, which may only read the stored records; signing in failed: %3 The server&apos;s administrator lets the role sign in (a password in the .pgpass file or a rule in pg_hba.conf).</translation>
    </message>
</context>
<context>
    <name>engine_postgres_dump</name>
    <message>
        <source>Program pg_dump skončil chybou %1.</source>
        <translation>The program pg_dump ended with the error %1.</translation>
    </message>
    <message>
        <source>Program pg_dump nelze spustit: %1</source>
        <translation>The program pg_dump cannot be started: %1</translation>
    </message>
</context>
<context>
    <name>engine_postgres_page</name>
    <message>
        <source>Spojení stránky dotazů s databází není otevřeno.</source>
        <translation>The query page&apos;s connection to the database is not open.</translation>
    </message>
    <message>
        <source>Neznámá chyba databáze.</source>
        <translation>Unknown database error.</translation>
    </message>
    <message>
        <source>Dotaz odmítnut: stránka dotazů smí uložená vážení, hlavičky relací, pečetě a události jen číst; nic nebylo provedeno. (Server: %1)</source>
        <translation>Query refused: the query page may only read stored weighings, session headers, seals and events; nothing was done. (Server: %1)</translation>
    </message>
    <message>
        <source>Dotaz odmítnut: COPY se na stránce dotazů nepřenáší; nic nebylo provedeno.</source>
        <translation>Query refused: the query page does not transfer COPY data; nothing was done.</translation>
    </message>
</context>
<context>
    <name>engine_sqlite_guard</name>
    <message>
        <source>Dotaz odmítnut: spouště (TRIGGER) nelze z této stránky zakládat; nic nebylo provedeno.</source>
        <translation>Query refused: triggers cannot be created from this page; nothing was done.</translation>
    </message>
    <message>
        <source>Dotaz odmítnut: dočasné tabulky a pohledy nelze z této stránky zakládat; nic nebylo provedeno.</source>
        <translation>Query refused: temporary tables and views cannot be created from this page; nothing was done.</translation>
    </message>
    <message>
        <source>Dotaz odmítnut: databáze se z této stránky nepřipojují (ATTACH); nic nebylo provedeno.</source>
        <translation>Query refused: databases cannot be attached from this page (ATTACH); nothing was done.</translation>
    </message>
    <message>
        <source>Dotaz odmítnut: transakce se z této stránky neřídí, každý dotaz se provede sám; nic nebylo provedeno.</source>
        <translation>Query refused: transactions are not controlled from this page, every query runs on its own; nothing was done.</translation>
    </message>
    <message>
        <source>Dotaz odmítnut: nastavení %1 spojení stanice nelze z této stránky měnit; nic nebylo provedeno.</source>
        <translation>Query refused: the setting %1 of the station&apos;s connection cannot be changed from this page; nothing was done.</translation>
    </message>
</context>
<context>
    <name>engine_sqlite_reader</name>
    <message>
        <source>Spojení s databází SQLite není otevřeno.</source>
        <translation>The connection to the SQLite database is not open.</translation>
    </message>
    <message>
        <source>Dotaz nemá parametr %1.</source>
        <translation>The query has no parameter %1.</translation>
    </message>
</context>
<context>
    <name>engine_support</name>
    <message>
        <source>Soubor %1 nelze zapsat: %2</source>
        <translation>The file %1 cannot be written: %2</translation>
    </message>
</context>
<context>
    <name>event_log</name>
    <message>
        <source>Start programu</source>
        <translation>Program start</translation>
    </message>
    <message>
        <source>Konec programu</source>
        <translation>Program end</translation>
    </message>
    <message>
        <source>Spojení ztraceno</source>
        <translation>Connection lost</translation>
    </message>
    <message>
        <source>Spojení navázáno</source>
        <translation>Connection restored</translation>
    </message>
    <message>
        <source>START vážení</source>
        <translation>Weighing START</translation>
    </message>
    <message>
        <source>STOP vážení</source>
        <translation>Weighing STOP</translation>
    </message>
    <message>
        <source>Změna dat</source>
        <translation>Data change</translation>
    </message>
    <message>
        <source>Záloha databáze</source>
        <translation>Database backup</translation>
    </message>
    <message>
        <source>Tisk protokolu</source>
        <translation>Printing the protocol</translation>
    </message>
    <message>
        <source>Dotaz do DB</source>
        <translation>Database query</translation>
    </message>
    <message>
        <source>Pečetění</source>
        <translation>Sealing</translation>
    </message>
    <message>
        <source>, vážení: %1, pečeť: %2</source>
        <translation>, weighings: %1, seal: %2</translation>
    </message>
    <message>
        <source>, uzavírací pečeť nezapsána: %1</source>
        <translation>, closing seal not written: %1</translation>
    </message>
</context>
<context>
    <name>event_spool</name>
    <message>
        <source>Soubor %1 je poškozený: záznam %2 není událost.</source>
        <translation>The file %1 is damaged: entry %2 is not an event.</translation>
    </message>
    <message>
        <source>Soubor %1 nelze smazat.</source>
        <translation>The file %1 cannot be deleted.</translation>
    </message>
</context>
<context>
    <name>formats</name>
    <message>
        <source>%1  z  %2</source>
        <translation>%1  of  %2</translation>
    </message>
</context>
<context>
    <name>header_spool</name>
    <message>
        <source>nelze zapsat na disk</source>
        <translation>cannot be written to the disk</translation>
    </message>
    <message>
        <source>Soubor %1 nelze číst: %2</source>
        <translation>The file %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>Soubor %1 je poškozený: %2</source>
        <translation>The file %1 is damaged: %2</translation>
    </message>
    <message>
        <source>nelze smazat</source>
        <translation>cannot be deleted</translation>
    </message>
    <message>
        <source>nelze založit</source>
        <translation>cannot be created</translation>
    </message>
    <message>
        <source>nelze zapsat</source>
        <translation>cannot be written</translation>
    </message>
    <message>
        <source>Soubor %1 je poškozený: záznam %2 není hlavička vážení.</source>
        <translation>The file %1 is damaged: entry %2 is not a session header.</translation>
    </message>
    <message>
        <source>Soubor %1 je poškozený: záznam %2 nemá čitelné pole %3.</source>
        <translation>The file %1 is damaged: entry %2 has no readable field %3.</translation>
    </message>
    <message>
        <source>Soubor %1 %2: %3</source>
        <translation>The file %1 %2: %3</translation>
    </message>
</context>
<context>
    <name>histogram_chart</name>
    <message>
        <source>počet vážení</source>
        <translation>weighings</translation>
    </message>
    <message>
        <source>gramy</source>
        <translation>grams</translation>
    </message>
</context>
<context>
    <name>operator_statement</name>
    <message>
        <source>žádný řádek</source>
        <translation>no row</translation>
    </message>
    <message>
        <source>%1 před: %2; po: %3</source>
        <translation>%1 before: %2; after: %3</translation>
    </message>
    <message>
        <source>Dotaz odmítnut: tabulku %1 nelze z této stránky měnit. Uložená vážení, hlavičky relací, pečetě a události zapisuje jen stanice; nic nebylo provedeno.</source>
        <translation>Query refused: the table %1 cannot be changed from this page. Only the station writes stored weighings, session headers, seals and events; nothing was done.</translation>
    </message>
    <message>
        <source>Dotaz neobsahuje žádný příkaz (jen mezery nebo poznámky); nic nebylo provedeno.</source>
        <translation>The query holds no statement (only blanks or comments); nothing was done.</translation>
    </message>
</context>
<context>
    <name>protocol_command</name>
    <message>
        <source>Neznámá volba --%1.</source>
        <translation>Unknown option --%1.</translation>
    </message>
    <message>
        <source>neznámá</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>quilm-protokol %1 (revize %2)
</source>
        <translation>quilm-protokol %1 (revision %2)
</translation>
    </message>
    <message>
        <source>Den „%1“ není platné datum RRRR-MM-DD.</source>
        <translation>The day &quot;%1&quot; is not a valid date YYYY-MM-DD.</translation>
    </message>
    <message>
        <source>S volbou --den se reference nezadává.</source>
        <translation>No reference is given with --den.</translation>
    </message>
    <message>
        <source>Chybí reference vážení.</source>
        <translation>The session reference is missing.</translation>
    </message>
    <message>
        <source>Zadejte jen jednu referenci.</source>
        <translation>Give one reference only.</translation>
    </message>
    <message>
        <source>Nelze číst ze souboru %1: soubor neexistuje.</source>
        <translation>Cannot read the file %1: it does not exist.</translation>
    </message>
    <message>
        <source>Databázi %1 nelze otevřít: %2</source>
        <translation>Cannot open the database %1: %2</translation>
    </message>
    <message>
        <source>Vážení dne %1 nelze přečíst: %2</source>
        <translation>Cannot read the sessions of %1: %2</translation>
    </message>
    <message>
        <source>Vážení s referencí „%1“ v databázi není.</source>
        <translation>The database holds no session with the reference &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Dne %1 nebylo zahájeno žádné vážení.
</source>
        <translation>No session was started on %1.
</translation>
    </message>
    <message>
        <source>quilm-protokol: %1: %2
</source>
        <translation>quilm-protokol: %1: %2
</translation>
    </message>
    <message>
        <source>: %1, neshodných %2, zamítací číslo %3
</source>
        <translation>: %1, nonconforming %2, rejection number %3
</translation>
    </message>
    <message>
        <source>Reference: %1
Chyba: %2
</source>
        <translation>Reference: %1
Error: %2
</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Reference</translation>
    </message>
    <message>
        <source>Výsledek</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Důvod</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>Výrobek</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Kód EAN</source>
        <translation>EAN code</translation>
    </message>
    <message>
        <source>Qn</source>
        <translation>Qn</translation>
    </message>
    <message>
        <source>Tára</source>
        <translation>Tare</translation>
    </message>
    <message>
        <source>PZO</source>
        <translation>TNE</translation>
    </message>
    <message>
        <source>Výrobní šarže</source>
        <translation>Production batch</translation>
    </message>
    <message>
        <source>Velikost šarže</source>
        <translation>Batch size</translation>
    </message>
    <message>
        <source>Pracovník</source>
        <translation>Worker</translation>
    </message>
    <message>
        <source>Směna</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>Váha</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Průběžné vážení
</source>
        <translation>Continuous weighing
</translation>
    </message>
    <message>
        <source>  Počet vážení</source>
        <translation>  Weighings</translation>
    </message>
    <message>
        <source>  Průměr</source>
        <translation>  Mean</translation>
    </message>
    <message>
        <source>  Odchylka průměru od Qn</source>
        <translation>  Mean minus Qn</translation>
    </message>
    <message>
        <source>  Počet pod Qn - PZO</source>
        <translation>  Under Qn - TNE</translation>
    </message>
    <message>
        <source>  Minimum</source>
        <translation>  Minimum</translation>
    </message>
    <message>
        <source>  Maximum</source>
        <translation>  Maximum</translation>
    </message>
    <message>
        <source>  Korekce plus / minus</source>
        <translation>  Corrections plus / minus</translation>
    </message>
    <message>
        <source>  První vážení</source>
        <translation>  First weighing</translation>
    </message>
    <message>
        <source>  Poslední vážení</source>
        <translation>  Last weighing</translation>
    </message>
    <message>
        <source>  Celkový čas vážení</source>
        <translation>  Total weighing time</translation>
    </message>
    <message>
        <source>  Počet pod T2</source>
        <translation>  Under T2</translation>
    </message>
    <message>
        <source>  Směrodatná odchylka</source>
        <translation>  Standard deviation</translation>
    </message>
    <message>
        <source>  Podíl pod T1</source>
        <translation>  Share under T1</translation>
    </message>
    <message>
        <source>  Cpk</source>
        <translation>  Cpk</translation>
    </message>
    <message>
        <source>  Pravidla ℮</source>
        <translation>  ℮ rules</translation>
    </message>
    <message>
        <source>Statistická přejímka
</source>
        <translation>Statistical acceptance
</translation>
    </message>
    <message>
        <source>  Max. hodinová produkce</source>
        <translation>  Max. hourly output</translation>
    </message>
    <message>
        <source>  1. výběr</source>
        <translation>  1st sample</translation>
    </message>
    <message>
        <source>  2. výběr</source>
        <translation>  2nd sample</translation>
    </message>
    <message>
        <source>  Směrodatná odchylka s</source>
        <translation>  Standard deviation s</translation>
    </message>
    <message>
        <source>  Mez průměru Qn - k·s</source>
        <translation>  Mean limit Qn - k·s</translation>
    </message>
    <message>
        <source>  Průměr výběru</source>
        <translation>  Sample mean</translation>
    </message>
    <message>
        <source>Protokol</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>Protokol PDF</source>
        <translation>PDF protocol</translation>
    </message>
    <message>
        <source>Použití: quilm-protokol REFERENCE [--xlsx SOUBOR] [--pdf SOUBOR] [--json] [--ini CESTA]
</source>
        <translation>Usage: quilm-protokol REFERENCE [--xlsx FILE] [--pdf FILE] [--json] [--ini PATH]
</translation>
    </message>
    <message>
        <source>        quilm-protokol --den RRRR-MM-DD [--xlsx SLOŽKA] [--pdf SLOŽKA] [--json] [--ini CESTA]
</source>
        <translation>       quilm-protokol --den YYYY-MM-DD [--xlsx FOLDER] [--pdf FOLDER] [--json] [--ini PATH]
</translation>
    </message>
    <message>
        <source>Vyhodnotí uložené vážení jako okno Protokoly a vypíše výsledek a hodnoty; databázi jen čte.
</source>
        <translation>Evaluates a stored session as the Protocols window does and prints the verdict and figures; only reads the database.
</translation>
    </message>
    <message>
        <source>Databázi určuje XLS_INI/inicializace.ini v aktuálním adresáři (nebo --ini).
</source>
        <translation>The database is named by XLS_INI/inicializace.ini in the current directory (or --ini).
</translation>
    </message>
    <message>
        <source>Návratový kód: 0 OK, 1 NOK, 2 chyba.
</source>
        <translation>Exit status: 0 OK, 1 NOK, 2 error.
</translation>
    </message>
    <message>
        <source>Záznamy</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>Pečeť záznamů</source>
        <translation>Records seal</translation>
    </message>
</context>
<context>
    <name>protocol_document</name>
    <message>
        <source>Protokol o kontrole hmotnosti balení</source>
        <translation>Protocol of the package weight inspection</translation>
    </message>
    <message>
        <source>Základní hodnoty výrobku</source>
        <translation>Basic product values</translation>
    </message>
    <message>
        <source>Výrobek:</source>
        <translation>Product:</translation>
    </message>
    <message>
        <source>Kód EAN:</source>
        <translation>EAN code:</translation>
    </message>
    <message>
        <source>Tára:</source>
        <translation>Tare:</translation>
    </message>
    <message>
        <source>Šarže:</source>
        <translation>Batch:</translation>
    </message>
    <message>
        <source>Velikost šarže:</source>
        <translation>Batch size:</translation>
    </message>
    <message>
        <source>Pracovník:</source>
        <translation>Worker:</translation>
    </message>
    <message>
        <source>Směna:</source>
        <translation>Shift:</translation>
    </message>
    <message>
        <source>Váha:</source>
        <translation>Scale:</translation>
    </message>
    <message>
        <source>Hodnoty průběžného vážení</source>
        <translation>Continuous weighing values</translation>
    </message>
    <message>
        <source>Počet vážení:</source>
        <translation>Weighings:</translation>
    </message>
    <message>
        <source>Průměr vážení Qn:</source>
        <translation>Mean weight Qn:</translation>
    </message>
    <message>
        <source>Odchylka průměru-Qn:</source>
        <translation>Mean minus Qn:</translation>
    </message>
    <message>
        <source>Počet vážení pod PZO:</source>
        <translation>Weighings under TNE:</translation>
    </message>
    <message>
        <source>Počet korekcí:</source>
        <translation>Corrections:</translation>
    </message>
    <message>
        <source>Začátek vážení:</source>
        <translation>Weighing started:</translation>
    </message>
    <message>
        <source>Konec vážení:</source>
        <translation>Weighing ended:</translation>
    </message>
    <message>
        <source>Celkový čas vážení:</source>
        <translation>Total weighing time:</translation>
    </message>
    <message>
        <source>Pravidla pro balené zboží (℮)</source>
        <translation>Rules for prepackages (℮)</translation>
    </message>
    <message>
        <source>Počet vážení pod T2:</source>
        <translation>Weighings under T2:</translation>
    </message>
    <message>
        <source>Směrodatná odchylka s:</source>
        <translation>Standard deviation s:</translation>
    </message>
    <message>
        <source>Podíl pod T1:</source>
        <translation>Share under T1:</translation>
    </message>
    <message>
        <source>Cpk vůči T1:</source>
        <translation>Cpk against T1:</translation>
    </message>
    <message>
        <source>Hodnocení ℮:</source>
        <translation>℮ judgement:</translation>
    </message>
    <message>
        <source>Důvod:</source>
        <translation>Reason:</translation>
    </message>
    <message>
        <source>    Počet vážení:</source>
        <translation>    Weighings:</translation>
    </message>
    <message>
        <source>    Počet balení pod PZO:</source>
        <translation>    Packages under TNE:</translation>
    </message>
    <message>
        <source>    Zamítací kritérium: &gt;=</source>
        <translation>    Rejection criterion: &gt;=</translation>
    </message>
    <message>
        <source>Hodnoty vážení statistické přejímky (nedestruktivní zkouška)</source>
        <translation>Statistical acceptance values (non-destructive test)</translation>
    </message>
    <message>
        <source>Dávka - max. hod. produkce:</source>
        <translation>Lot - max. hourly output:</translation>
    </message>
    <message>
        <source>Výběr č. 1</source>
        <translation>Sample no. 1</translation>
    </message>
    <message>
        <source>Výběr č. 2</source>
        <translation>Sample no. 2</translation>
    </message>
    <message>
        <source>Podmínka &apos;e&apos; (Qn - k·S):</source>
        <translation>Condition &apos;e&apos; (Qn - k·S):</translation>
    </message>
    <message>
        <source>Průměr balení:</source>
        <translation>Package mean:</translation>
    </message>
    <message>
        <source>Průměr balení &gt;= podmínka &apos;e&apos;:</source>
        <translation>Package mean &gt;= condition &apos;e&apos;:</translation>
    </message>
    <message>
        <source>Výsledek statistické přejímky:</source>
        <translation>Result of the statistical acceptance:</translation>
    </message>
    <message>
        <source>Datum a čas vytištění:</source>
        <translation>Date and time printed:</translation>
    </message>
    <message>
        <source>Záznamy:</source>
        <translation>Records:</translation>
    </message>
    <message>
        <source>Pečeť záznamů:</source>
        <translation>Records seal:</translation>
    </message>
    <message>
        <source>Program:</source>
        <translation>Program:</translation>
    </message>
    <message>
        <source>Výsledek:</source>
        <translation>Result:</translation>
    </message>
    <message>
        <source>PZO:</source>
        <translation>TNE:</translation>
    </message>
    <message>
        <source>Min. hodnota:</source>
        <translation>Min. value:</translation>
    </message>
    <message>
        <source>Max. hodnota:</source>
        <translation>Max. value:</translation>
    </message>
    <message>
        <source>    Vyhovuje:</source>
        <translation>    Passes:</translation>
    </message>
    <message>
        <source>Kontroloval (jméno, datum, podpis):</source>
        <translation>Checked by (name, date, signature):</translation>
    </message>
    <message>
        <source>nelze kreslit</source>
        <translation>cannot be drawn</translation>
    </message>
    <message>
        <source>nelze zapsat</source>
        <translation>cannot be written</translation>
    </message>
</context>
<context>
    <name>protocol_export</name>
    <message>
        <source>Šablona protokolu %1 nebyla nalezena.</source>
        <translation>The protocol template %1 was not found.</translation>
    </message>
    <message>
        <source>Šablonu protokolu %1 nelze přečíst (%2).</source>
        <translation>The protocol template %1 cannot be read (%2).</translation>
    </message>
    <message>
        <source>Šablona protokolu %1 není platný sešit .xlsx (%2).</source>
        <translation>The protocol template %1 is not a valid .xlsx workbook (%2).</translation>
    </message>
    <message>
        <source>Šablona protokolu %1 nemá list &quot;%2&quot;.</source>
        <translation>The protocol template %1 has no sheet &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Protokol nelze uložit do souboru %1 (%2). Zkontrolujte, zda složka existuje a je do ní povolen zápis.</source>
        <translation>The protocol cannot be saved to the file %1 (%2). Check that the folder exists and may be written to.</translation>
    </message>
    <message>
        <source>vestavěná šablona</source>
        <translation>the built-in template</translation>
    </message>
    <message>
        <source>Protokol nebyl uložen. </source>
        <translation>The protocol was not saved. </translation>
    </message>
</context>
<context>
    <name>protocol_export_print</name>
    <message>
        <source>Protokol uložen</source>
        <translation>Protocol saved</translation>
    </message>
    <message>
        <source>Chyba tisku protokolu</source>
        <translation>Protocol print error</translation>
    </message>
    <message>
        <source>Protokol byl uložen do souboru
%1</source>
        <translation>The protocol was saved to the file
%1</translation>
    </message>
    <message>
        <source>
a jako PDF do souboru
%1</source>
        <translation>
and as PDF in the file
%1</translation>
    </message>
</context>
<context>
    <name>protocol_export_template</name>
    <message>
        <source>Vestavěná šablona protokolu chybí: %1</source>
        <translation>The built-in protocol template is missing: %1</translation>
    </message>
    <message>
        <source>Šablonu protokolu nelze uložit do souboru %1: %2</source>
        <translation>The protocol template cannot be saved to the file %1: %2</translation>
    </message>
</context>
<context>
    <name>protocol_export_thread</name>
    <message>
        <source>Protokol ve formátu PDF nelze uložit do souboru %1 (%2).</source>
        <translation>The protocol as PDF cannot be saved to the file %1 (%2).</translation>
    </message>
    <message>
        <source>Protokol nebyl uložen. </source>
        <translation>The protocol was not saved. </translation>
    </message>
</context>
<context>
    <name>protocol_report</name>
    <message>
        <source>ANO</source>
        <translation>YES</translation>
    </message>
    <message>
        <source>NE</source>
        <translation>NO</translation>
    </message>
</context>
<context>
    <name>protocols</name>
    <message>
        <source>Výsledek dotazu nemá sloupec %1.</source>
        <translation>The query result has no column %1.</translation>
    </message>
</context>
<context>
    <name>query_dataset</name>
    <message>
        <source>Výsledek dotazu nemá sloupec „%1“.</source>
        <translation>The query result has no column &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Výsledek dotazu nemá řádek %1 se sloupcem %2.</source>
        <translation>The query result has no row %1 with the column %2.</translation>
    </message>
</context>
<context>
    <name>quilm::TForm1</name>
    <message>
        <source>&amp;Soubor</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Databáze</source>
        <translation>&amp;Database</translation>
    </message>
    <message>
        <source>&amp;Výrobky</source>
        <translation>&amp;Products</translation>
    </message>
    <message>
        <source>&amp;Pracovníci</source>
        <translation>&amp;Workers</translation>
    </message>
    <message>
        <source>&amp;Nastavení váh</source>
        <translation>&amp;Scale settings</translation>
    </message>
    <message>
        <source>Záloha databáze</source>
        <translation>Database backup</translation>
    </message>
    <message>
        <source>&amp;Komunikace</source>
        <translation>&amp;Communication</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>&amp;Protokoly</source>
        <translation>P&amp;rotocols</translation>
    </message>
    <message>
        <source>&amp;Tvorba protokolu</source>
        <translation>&amp;Create protocol</translation>
    </message>
    <message>
        <source>&amp;Konec</source>
        <translation>E&amp;xit</translation>
    </message>
</context>
<context>
    <name>quilm::graph_range_edits</name>
    <message>
        <source>X OD:</source>
        <translation>X FROM:</translation>
    </message>
    <message>
        <source>X DO:</source>
        <translation>X TO:</translation>
    </message>
    <message>
        <source>Y OD:</source>
        <translation>Y FROM:</translation>
    </message>
    <message>
        <source>Y DO:</source>
        <translation>Y TO:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>quilm::sim::sim_window</name>
    <message>
        <source>Quilm – simulátor linky</source>
        <translation>Quilm – line simulator</translation>
    </message>
    <message>
        <source>Port: %1</source>
        <translation>Port: %1</translation>
    </message>
</context>
<context>
    <name>quilm::sim::terminal_panel</name>
    <message>
        <source>Terminál %1</source>
        <translation>Terminal %1</translation>
    </message>
    <message>
        <source>Pípák</source>
        <translation>Beeper</translation>
    </message>
    <message>
        <source>Signál vyp.</source>
        <translation>Signal off</translation>
    </message>
    <message>
        <source>Položit balík</source>
        <translation>Put a package</translation>
    </message>
    <message>
        <source>Sejmout</source>
        <translation>Take off</translation>
    </message>
    <message>
        <source>Navážky (%1)</source>
        <translation>Samples (%1)</translation>
    </message>
    <message>
        <source>Přidat (%1)</source>
        <translation>Add (%1)</translation>
    </message>
    <message>
        <source>Ubrat (%1)</source>
        <translation>Remove (%1)</translation>
    </message>
    <message>
        <source>Potvrdit</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Automaticky</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>pauza %1, impulz %2, počet %3</source>
        <translation>pause %1, pulse %2, count %3</translation>
    </message>
    <message>
        <source>Pípák %1×</source>
        <translation>Beeper %1×</translation>
    </message>
    <message>
        <source>Signál zap.</source>
        <translation>Signal on</translation>
    </message>
    <message>
        <source>prázdná</source>
        <translation>empty</translation>
    </message>
</context>
<context>
    <name>quilm::station_panel</name>
    <message>
        <source>Výrobek</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Pracovník</source>
        <translation>Worker</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Reference</translation>
    </message>
    <message>
        <source>Šarže výroby</source>
        <translation>Production batch</translation>
    </message>
    <message>
        <source>Velikost šarže ks.</source>
        <translation>Batch size pcs.</translation>
    </message>
    <message>
        <source>Směna 1</source>
        <translation>Shift 1</translation>
    </message>
    <message>
        <source>Směna 2</source>
        <translation>Shift 2</translation>
    </message>
    <message>
        <source>Směna 3</source>
        <translation>Shift 3</translation>
    </message>
    <message>
        <source>Směna 4</source>
        <translation>Shift 4</translation>
    </message>
    <message>
        <source>Směna</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>Základní hodnoty výrobku</source>
        <translation>Basic product values</translation>
    </message>
    <message>
        <source>Qn:</source>
        <translation>Qn:</translation>
    </message>
    <message>
        <source>Tára:</source>
        <translation>Tare:</translation>
    </message>
    <message>
        <source>PZO:</source>
        <translation>TNE:</translation>
    </message>
    <message>
        <source>Hodnoty průběžného vážení</source>
        <translation>Continuous weighing values</translation>
    </message>
    <message>
        <source>Počet vážení:</source>
        <translation>Weighings:</translation>
    </message>
    <message>
        <source>Průměr vážení Qn:</source>
        <translation>Mean weight Qn:</translation>
    </message>
    <message>
        <source>Odchylka průměru od Qn</source>
        <translation>Mean minus Qn</translation>
    </message>
    <message>
        <source>Počet vážení pod PZO:</source>
        <translation>Weighings under TNE:</translation>
    </message>
    <message>
        <source>Počet vážení pod T2:</source>
        <translation>Weighings under T2:</translation>
    </message>
    <message>
        <source>Min. hodnota vážení:</source>
        <translation>Min. weight:</translation>
    </message>
    <message>
        <source>Max. hodnota vážení:</source>
        <translation>Max. weight:</translation>
    </message>
    <message>
        <source>Směrodatná odchylka s:</source>
        <translation>Standard deviation s:</translation>
    </message>
    <message>
        <source>Celkový čas vážení:</source>
        <translation>Total weighing time:</translation>
    </message>
    <message>
        <source>Hodnoty vážení statistické přejímky</source>
        <translation>Statistical acceptance values</translation>
    </message>
    <message>
        <source>Dávka</source>
        <translation>Lot</translation>
    </message>
    <message>
        <source>Max. hod.produkce</source>
        <translation>Max. hourly output</translation>
    </message>
    <message>
        <source>Výběr:  </source>
        <translation>Sample:  </translation>
    </message>
    <message>
        <source>Výběr č. </source>
        <translation>Sample no. </translation>
    </message>
    <message>
        <source>Počet balení pod PZO:</source>
        <translation>Packages under TNE:</translation>
    </message>
    <message>
        <source>Druh vážení</source>
        <translation>Kind of weighing</translation>
    </message>
    <message>
        <source>Průběžné</source>
        <translation>Continuous</translation>
    </message>
    <message>
        <source>Navážky pro stat. přejímku</source>
        <translation>Weighings for stat. acceptance</translation>
    </message>
    <message>
        <source>START / STOP (%1)</source>
        <translation>START / STOP (%1)</translation>
    </message>
</context>
<context>
    <name>receive_dispatch</name>
    <message>
        <source>Neočekávaná chyba při zpracování zprávy terminálu.</source>
        <translation>Unexpected error while handling a terminal message.</translation>
    </message>
</context>
<context>
    <name>record_navigator</name>
    <message>
        <source>První záznam</source>
        <translation>First record</translation>
    </message>
    <message>
        <source>Předchozí záznam</source>
        <translation>Previous record</translation>
    </message>
    <message>
        <source>Další záznam</source>
        <translation>Next record</translation>
    </message>
    <message>
        <source>Poslední záznam</source>
        <translation>Last record</translation>
    </message>
    <message>
        <source>Vložit záznam</source>
        <translation>Insert record</translation>
    </message>
    <message>
        <source>Smazat záznam</source>
        <translation>Delete record</translation>
    </message>
    <message>
        <source>Upravit záznam</source>
        <translation>Edit record</translation>
    </message>
    <message>
        <source>Uložit změny</source>
        <translation>Save changes</translation>
    </message>
    <message>
        <source>Zrušit změny</source>
        <translation>Cancel changes</translation>
    </message>
    <message>
        <source>Obnovit data</source>
        <translation>Refresh data</translation>
    </message>
</context>
<context>
    <name>record_window</name>
    <message>
        <source>Databázové akce</source>
        <translation>Database actions</translation>
    </message>
    <message>
        <source>Pohyb v záznamech</source>
        <translation>Moving through records</translation>
    </message>
    <message>
        <source>Editovat</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Smazat</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Přidat</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Zpět</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Ulož</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Předcházející </source>
        <translation>Previous </translation>
    </message>
    <message>
        <source>Další záznam</source>
        <translation>Next record</translation>
    </message>
    <message>
        <source>První</source>
        <translation>First</translation>
    </message>
    <message>
        <source>Poslední</source>
        <translation>Last</translation>
    </message>
    <message>
        <source>Zavři okno</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>Zpráva</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>[g]</source>
        <translation>[g]</translation>
    </message>
    <message>
        <source>Chybná hodnota</source>
        <translation>Wrong value</translation>
    </message>
    <message>
        <source>%1: „%2“ není číslo.</source>
        <translation>%1: &quot;%2&quot; is not a number.</translation>
    </message>
    <message>
        <source>%1: není zadáno číslo.</source>
        <translation>%1: no number is given.</translation>
    </message>
    <message>
        <source>%1: „%2“ není celé číslo.</source>
        <translation>%1: &quot;%2&quot; is not a whole number.</translation>
    </message>
    <message>
        <source>%1: „%2“ není Ano ani Ne.</source>
        <translation>%1: &quot;%2&quot; is neither Yes nor No.</translation>
    </message>
    <message>
        <source>Ano</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Ne</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>regular_file</name>
    <message>
        <source>složka</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>pojmenovaná roura</source>
        <translation>a named pipe</translation>
    </message>
    <message>
        <source>zařízení</source>
        <translation>a device</translation>
    </message>
    <message>
        <source>soket</source>
        <translation>a socket</translation>
    </message>
    <message>
        <source>zvláštní soubor</source>
        <translation>a special file</translation>
    </message>
    <message>
        <source>není obyčejný soubor, ale %1</source>
        <translation>is not a regular file but %1</translation>
    </message>
    <message>
        <source>Cesta %1 %2.</source>
        <translation>The path %1 %2.</translation>
    </message>
</context>
<context>
    <name>row_change</name>
    <message>
        <source>(prázdné)</source>
        <translation>(empty)</translation>
    </message>
    <message>
        <source> nový řádek</source>
        <translation> new row</translation>
    </message>
    <message>
        <source> smazaný řádek</source>
        <translation> deleted row</translation>
    </message>
</context>
<context>
    <name>seal_key</name>
    <message>
        <source>Soubor klíče pečetí %1: %2</source>
        <translation>Seal key file %1: %2</translation>
    </message>
    <message>
        <source>Klíč pečetí nemá %1 bajtů.</source>
        <translation>The seal key does not have %1 bytes.</translation>
    </message>
    <message>
        <source>soubor neobsahuje klíč (má mít %1 bajtů).</source>
        <translation>the file holds no key (it must have %1 bytes).</translation>
    </message>
    <message>
        <source>je to symbolický odkaz, ne soubor klíče. Odkaz odstraňte a soubor klíče obnovte ze zálohy.</source>
        <translation>it is a symbolic link, not a key file. Remove the link and restore the key file from a backup.</translation>
    </message>
    <message>
        <source>není obyčejný soubor. Odstraňte ho a soubor klíče obnovte ze zálohy.</source>
        <translation>it is not a regular file. Remove it and restore the key file from a backup.</translation>
    </message>
    <message>
        <source>patří jinému uživateli (%1) než tomu, pod kterým program běží (%2); takový klíč mohl napsat kdokoli. Soubor klíče obnovte ze zálohy jako uživatel programu.</source>
        <translation>it belongs to another user (%1) than the one the program runs as (%2); anybody could have written such a key. Restore the key file from a backup as the program&apos;s user.</translation>
    </message>
</context>
<context>
    <name>seals</name>
    <message>
        <source>Pečeť: chybí hodnota sloupce %1.</source>
        <translation>Seal: the value of column %1 is missing.</translation>
    </message>
</context>
<context>
    <name>session_verdict</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>NOK</source>
        <translation>NOK</translation>
    </message>
    <message>
        <source>Statistická přejímka neprovedena</source>
        <translation>Statistical acceptance not performed</translation>
    </message>
    <message>
        <source>NEPLATNÉ – záznamy byly změněny</source>
        <translation>INVALID – records were changed</translation>
    </message>
</context>
<context>
    <name>software_identity</name>
    <message>
        <source>nelze přečíst (%1)</source>
        <translation>cannot be read (%1)</translation>
    </message>
    <message>
        <source>neznámá</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Quilm %1, revize %2, SHA-256 programu %3</source>
        <translation>Quilm %1, revision %2, program SHA-256 %3</translation>
    </message>
</context>
<context>
    <name>sql_lexer</name>
    <message>
        <source>Dotaz obsahuje více příkazů; nelze je provést najednou. Pošlete každý příkaz zvlášť.</source>
        <translation>The query holds several statements; they cannot be run at once. Send each statement on its own.</translation>
    </message>
</context>
<context>
    <name>sql_support</name>
    <message>
        <source>Neznámá chyba databáze.</source>
        <translation>Unknown database error.</translation>
    </message>
</context>
<context>
    <name>table_dataset</name>
    <message>
        <source>Není vybrána žádná tabulka.</source>
        <translation>No table is chosen.</translation>
    </message>
    <message>
        <source>Tabulka %1 nemá sloupec „%2“.</source>
        <translation>The table %1 has no column &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Hodnotu sloupce „%1“ nelze změnit.</source>
        <translation>The value of the column &quot;%1&quot; cannot be changed.</translation>
    </message>
    <message>
        <source>Tabulka %1 není otevřena.</source>
        <translation>The table %1 is not open.</translation>
    </message>
    <message>
        <source>Tabulka %1 je prázdná.</source>
        <translation>The table %1 is empty.</translation>
    </message>
    <message>
        <source>Tabulku „%1“ zde nelze zobrazit.</source>
        <translation>The table “%1” cannot be shown here.</translation>
    </message>
</context>
<context>
    <name>trend_chart</name>
    <message>
        <source>Nelze uložit obrázek grafu do souboru %1</source>
        <translation>Cannot save the graph picture to the file %1</translation>
    </message>
</context>
<context>
    <name>trend_look</name>
    <message>
        <source>počet vážení</source>
        <translation>weighings</translation>
    </message>
    <message>
        <source>----- trend průměrné hmotnosti</source>
        <translation>----- mean weight trend</translation>
    </message>
    <message>
        <source>gramy</source>
        <translation>grams</translation>
    </message>
    <message>
        <source>----- hmotnost vzorku</source>
        <translation>----- sample weight</translation>
    </message>
    <message>
        <source>- - - T1 = Qn - PZO</source>
        <translation>- - - T1 = Qn - TNE</translation>
    </message>
    <message>
        <source>-·-·- T2 = Qn - 2·PZO</source>
        <translation>-·-·- T2 = Qn - 2·TNE</translation>
    </message>
</context>
<context>
    <name>weighing_spool</name>
    <message>
        <source>nelze otevřít</source>
        <translation>cannot be opened</translation>
    </message>
    <message>
        <source>soubor používá jiný spuštěný program</source>
        <translation>another running program uses the file</translation>
    </message>
    <message>
        <source>Zásobník neuložených vážení %1: %2 (%3)</source>
        <translation>Spool of unstored weighings %1: %2 (%3)</translation>
    </message>
    <message>
        <source>nelze vyhradit místo na disku</source>
        <translation>cannot reserve disk space</translation>
    </message>
    <message>
        <source>nelze zapsat hlavičku</source>
        <translation>cannot write the header</translation>
    </message>
    <message>
        <source>nelze číst</source>
        <translation>cannot be read</translation>
    </message>
    <message>
        <source>je plný</source>
        <translation>is full</translation>
    </message>
    <message>
        <source>nelze zjistit velikost</source>
        <translation>its size cannot be found</translation>
    </message>
    <message>
        <source>nelze zapsat</source>
        <translation>cannot be written</translation>
    </message>
    <message>
        <source>neznámé</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Zásobník neuložených vážení %1 je poškozený.</source>
        <translation>The spool of unsaved weighings %1 is damaged.</translation>
    </message>
    <message>
        <source>Jeho hlavičku nelze přečíst; byla obnovena ze záznamů.</source>
        <translation>Its header cannot be read; it was rebuilt from the records.</translation>
    </message>
    <message>
        <source>Nečitelné záznamy: %1, jejich pořadí v zásobníku: %2.</source>
        <translation>Unreadable records: %1, their ordinals in the spool: %2.</translation>
    </message>
    <message>
        <source>Záznamy, které neodpovídají pečeti, se neuloží: %1, jejich pořadí v zásobníku: %2.</source>
        <translation>Records that do not match their seal are not stored: %1, their ordinals in the spool: %2.</translation>
    </message>
    <message>
        <source>Poškozená data jsou zachována v souboru %1.</source>
        <translation>The damaged data are kept in the file %1.</translation>
    </message>
    <message>
        <source>Ostatní vážení (%1) se uloží do databáze.</source>
        <translation>The other weighings (%1) will be stored in the database.</translation>
    </message>
    <message>
        <source>poškozená data nelze uložit do souboru %1</source>
        <translation>the damaged data cannot be saved to the file %1</translation>
    </message>
    <message>
        <source>nelze převést do nového tvaru</source>
        <translation>cannot be converted to the new layout</translation>
    </message>
</context>
<context>
    <name>workbook</name>
    <message>
        <source>chybí hlavní část sešitu</source>
        <translation>the main part of the workbook is missing</translation>
    </message>
    <message>
        <source>list %1 nemá svou část</source>
        <translation>the sheet %1 has no part of its own</translation>
    </message>
    <message>
        <source>list %1 není list s buňkami</source>
        <translation>the sheet %1 is not a sheet of cells</translation>
    </message>
</context>
<context>
    <name>workbook_drawing</name>
    <message>
        <source>kresba listu bez vazby</source>
        <translation>the sheet&apos;s drawing has no relationship</translation>
    </message>
</context>
<context>
    <name>workbook_package</name>
    <message>
        <source>%1 je větší než %2 MB</source>
        <translation>%1 is larger than %2 MB</translation>
    </message>
    <message>
        <source>část %1</source>
        <translation>part %1</translation>
    </message>
    <message>
        <source>sešit rozbalený</source>
        <translation>the unpacked workbook</translation>
    </message>
    <message>
        <source>poškozená %1</source>
        <translation>damaged %1</translation>
    </message>
    <message>
        <source>chybí část %1</source>
        <translation>the part %1 is missing</translation>
    </message>
    <message>
        <source>část %1 leží mimo sešit</source>
        <translation>part %1 lies outside the workbook</translation>
    </message>
    <message>
        <source>soubor</source>
        <translation>the file</translation>
    </message>
</context>
</TS>
