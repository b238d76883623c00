// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/session_header.h"

#include "db/data_modul.h"
#include "stations/vaha.h"

namespace quilm {
namespace {

// The header's values by column, as they are bound and sealed.
bound_values values_of(const session_header_row& h) {
    // The keys serve twice: insert_header binds each value to the placeholder of the same name,
    // and store_session_header seals this same list. A key that is renamed, added or dropped here
    // must change in the insert statement too. The program number is left out because it goes to
    // hlavicka_linky, so the header's seal does not cover it.
    return {
        {QStringLiteral("reference"), h.reference},
        {QStringLiteral("cislo_produktu"), h.product_id},
        {QStringLiteral("cislo_vahy"), h.scale_number},
        {QStringLiteral("Popis_vahy"), h.scale_description},
        {QStringLiteral("Kod_EAN"), h.ean_code},
        {QStringLiteral("vyrobek"), h.product_name},
        {QStringLiteral("Tara"), h.tare},
        {QStringLiteral("Qn"), h.qn},
        {QStringLiteral("PZO"), h.pzo},
        {QStringLiteral("Osoba_jmeno"), h.worker_first_name},
        {QStringLiteral("Osoba_prijmeni"), h.worker_surname},
        {QStringLiteral("smena"), h.shift},
        {QStringLiteral("Sarze_vyroby"), h.batch},
        {QStringLiteral("Velikost_sarze"), h.batch_size},
        {QStringLiteral("Max_hod_produkce"), h.max_hourly_output},
        {QStringLiteral("datum"), h.started},
    };
}

// Commits nothing itself: it runs inside the sealed_write that store_session_header holds open.
void insert_header(TData_modul& data, const bound_values& header) {
    auto& insert = data.Obecne_dotazy;
    insert.set_sql(QStringLiteral(
        "insert into vazeni_hlavicka (Reference, cislo_produktu, cislo_vahy, Popis_vahy, "
        "Kod_EAN, vyrobek, Tara, Qn, PZO, Osoba_jmeno, Osoba_prijmeni, smena, Sarze_vyroby, "
        "Velikost_sarze, Max_hod_produkce, datum) values (:reference, :cislo_produktu, "
        ":cislo_vahy, :Popis_vahy, :Kod_EAN, :vyrobek, :Tara, :Qn, :PZO, :Osoba_jmeno, "
        ":Osoba_prijmeni, :smena, :Sarze_vyroby, :Velikost_sarze, :Max_hod_produkce, :datum)"));
    for (const auto& [column, value] : header) {
        insert.bind(column, value);
    }
    insert.open();
}

// How many headers the database holds under reference: all of them, or only those that are
// exactly this session's (its scale, product and start).
int headers_under(TData_modul& data, const QString& reference,
                  const session_header_row* exactly = nullptr) {
    // The same dataset runs the inserts of this file, so the count is read out before returning
    // and no result is expected to outlive the call.
    auto& query = data.Obecne_dotazy;
    QString sql = QStringLiteral("select count(*) from vazeni_hlavicka where reference=:reference");
    if (exactly)
        sql += QStringLiteral(" and cislo_vahy=:scale and cislo_produktu=:product and "
                              "datum=:started");
    query.set_sql(sql);
    query.bind(QStringLiteral("reference"), reference);
    // These placeholders are in the statement only when exactly is given, so the binds follow the
    // same condition.
    if (exactly) {
        query.bind(QStringLiteral("scale"), exactly->scale_number);
        query.bind(QStringLiteral("product"), exactly->product_id);
        query.bind(QStringLiteral("started"), exactly->started);
    }
    query.open();
    // A count(*) gives one row even when nothing matches, so there is a row to read and its value
    // is then 0.
    query.first();
    return query.value(0).toInt();
}

// The reference the session is stored under: its own unless the database holds it for another
// session; then the first of its outage names that is free or holds this very session.
QString reference_for(TData_modul& data, const session_header_row& header) {
    // Stored as the session's reference, so the same in every language of the window.
    const QString outage_name =
        QStringLiteral("%1 (v\u00fdpadek %2)")
            .arg(header.reference,
                 header.started.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // For reference A1 the candidates are "A1", then "A1 (výpadek <start>)", then the same with "
    // 2", " 3" and so on behind it. The loop has no upper limit: it ends with a usable name or
    // with an error raised by a query.
    for (int attempt = 0;; ++attempt) {
        const QString candidate = attempt == 0 ? header.reference
                                  : attempt == 1
                                      ? outage_name
                                      : QStringLiteral("%1 %2").arg(outage_name).arg(attempt);
        session_header_row as_stored = header;
        as_stored.reference = candidate;
        // With 0 held the name is free. With 1 held, the exact count tells this session (1) from
        // another one (0, so the next name is tried). A name held by two or more headers is passed
        // over even if one of them is this session's.
        const int held = headers_under(data, candidate);
        if (held == 0 || (held == 1 && headers_under(data, candidate, &as_stored) == 1))
            return candidate;
    }
}

} // namespace

// Copies the values out of the station, so later changes to the station do not reach the header.
// The designated initializers must keep the order in which session_header_row declares its fields.
// The hourly output is taken from the station's acceptance_lot.
session_header_row header_of(const TData_modul& data, const vaha& s, const QDateTime& started) {
    return {.reference = s.reference,
            .product_id = s.product_id,
            .scale_number = s.scale_number,
            .scale_description = s.description,
            .ean_code = s.ean_code,
            .product_name = s.product_name,
            .tare = s.tare,
            .qn = s.qn,
            .pzo = s.pzo,
            .worker_first_name = s.worker_first_name,
            .worker_surname = s.worker_surname,
            .shift = s.shift,
            .batch = s.batch,
            .batch_size = s.batch_size,
            .max_hourly_output = s.acceptance_lot,
            .started = started,
            .program_number = data.program_number()};
}

void store_session_header(TData_modul& data, const session_header_row& header) {
    // The header, its seal and its line's row go in together, or nothing of them.
    sealed_write write(data.seals());
    // Built once, so that what is sealed is exactly what was bound.
    const bound_values values = values_of(header);
    insert_header(data, values);
    if (data.keeps_session_lines()) {
        auto& insert = data.Obecne_dotazy;
        insert.set_sql(QStringLiteral("insert into hlavicka_linky (reference, Cislo_programu) "
                                      "values (:reference, :program)"));
        insert.bind(QStringLiteral("reference"), header.reference);
        insert.bind(QStringLiteral("program"), header.program_number);
        insert.open();
    }
    // Sealing comes after both inserts and before the commit; an error in any of these steps
    // leaves the function without reaching commit.
    write.seal(record_kind::header, values);
    write.commit();
}

void forward_session_headers(TData_modul& data, header_spool& headers) {
    // A copy of the list, so marking entries inside the loop does not disturb it. The index is
    // handed back to mark_stored, so skipped entries must still be counted.
    const std::vector<header_spool::entry> entries = headers.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const header_spool::entry& entry = entries[i];
        if (entry.stored)
            continue;
        session_header_row as_stored = entry.header;
        as_stored.reference = reference_for(data, entry.header);
        // reference_for returns a name that is either free or already holds this session. A count
        // of 0 means free, so the header is stored; otherwise an earlier try got it in and only
        // the mark is missing.
        if (headers_under(data, as_stored.reference) == 0)
            store_session_header(data, as_stored);
        // Marked only after the store has succeeded: if the store raises, the entry stays unmarked
        // and the next call tries it again. The reference noted here may differ from the session's
        // own, and as_stored in spooled_store.cpp asks the spool for it when the session's
        // weighings are forwarded.
        headers.mark_stored(i, as_stored.reference);
    }
}

} // namespace quilm
