// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/session.h"

#include "db/data_modul.h"
#include "stations/acceptance_plan.h"
#include "stations/display_texts.h"
#include "stations/session_header.h"
#include "stations/vaha.h"
#include "stations/weighing_evaluation.h"
#include "stations/weighing_records.h"

#include <cmath>
#include <optional>

namespace quilm {
namespace {

bool any_input_empty(const session_inputs& inputs) {
    return inputs.shift_text.isEmpty() || inputs.product_name.isEmpty() ||
           inputs.worker_surname.isEmpty() || inputs.reference.isEmpty() || inputs.batch.isEmpty();
}

// Finds a row whose column holds the value exactly, opening the table first if a window
// closed it.
bool locate_row(table_dataset& table, const QString& column, const QString& value) {
    if (!table.is_open())
        table.open();
    return table.locate(column, value);
}

// Looks the reference up in the session headers; the result stays in Obecne_dotazy.
void find_session_header(TData_modul& data, const QString& reference) {
    auto& query = data.Obecne_dotazy;
    query.set_sql(QStringLiteral("select * from vazeni_hlavicka where reference=:reference"));
    query.bind(QStringLiteral("reference"), reference);
    query.open();
}

// The line (program) that started the session of a reference; none where the database keeps
// no lines, or for a header without its line row (from before lines were kept).
std::optional<std::int32_t> line_of_session(TData_modul& data, const QString& reference) {
    if (!data.keeps_session_lines())
        return std::nullopt;
    auto& query = data.Obecne_dotazy;
    query.set_sql(
        QStringLiteral("select Cislo_programu from hlavicka_linky where reference=:reference"));
    query.bind(QStringLiteral("reference"), reference);
    query.open();
    query.first();
    if (query.eof() || query.value(0).isNull())
        return std::nullopt;
    return query.value(0).toInt();
}

// Lines that share one database number their scales each from 1, so a session of another line
// belongs elsewhere whatever its scale number; a session without a line belongs to this one.
bool header_belongs_elsewhere(const TData_modul& data, const query_dataset& header,
                              std::optional<std::int32_t> line, const vaha& station,
                              std::int32_t product_id) {
    return (line && *line != data.program_number()) ||
           header.value(QStringLiteral("cislo_vahy")).toInt() != station.scale_number ||
           header.value(QStringLiteral("cislo_produktu")).toInt() != product_id;
}

void take_product_and_worker(vaha& station, const table_dataset& worker,
                             const table_dataset& product) {
    station.worker_first_name = worker.value(QStringLiteral("Jmeno")).toString();
    station.worker_surname = worker.value(QStringLiteral("Prijmeni")).toString();
    station.product_name = product.value(QStringLiteral("Nazev")).toString();
    station.qn = std::abs(product.value(QStringLiteral("QN")).toDouble());
    station.ean_code = product.value(QStringLiteral("Kod_EAN")).toString();
    station.product_id = product.value(QStringLiteral("Cislo_zaznamu")).toInt();
    station.pzo = std::abs(product.value(QStringLiteral("Odchylka_PZO")).toDouble());
    station.tare = std::abs(product.value(QStringLiteral("Tara")).toDouble());
}

// The zero band around the empty scale and the range of gross readings taken as a package.
void set_limits(vaha& station) {
    const double zero_tolerance = std::abs(station.zero_tolerance);
    station.zero_low = station.zero_value - zero_tolerance;
    station.zero_high = station.zero_value + zero_tolerance;
    const double nominal_gross = station.qn + station.tare + station.zero_value;
    station.range_low =
        (nominal_gross - std::abs(station.pzo)) - std::abs(station.below_pzo_tolerance);
    station.range_high = std::abs(station.above_qn_tolerance) + nominal_gross;
}

// While the server cannot be reached nothing can be checked there: a reference whose session
// this console knows of locally (weighings or a header waiting in the spool) is continued only
// once the server is back; any other one starts as a new session, and its header waits in the
// spool too. Should the server hold it meanwhile, it is stored under a new reference then.
bool waits_locally(const TData_modul& data, const QString& reference) {
    if (const header_spool* headers = data.session_headers(); headers && headers->holds(reference))
        return true;
    if (const weighing_spool* spool = data.spool())
        for (const weighing_row& row : spool->rows())
            if (row.reference == reference)
                return true;
    return false;
}

} // namespace

session_begun begin_session(TData_modul& data, vaha& station, const session_inputs& inputs,
                            const QDateTime& now) {
    if (any_input_empty(inputs))
        return {.outcome = start_outcome::inputs_missing};

    auto& worker = data.tabulka_pracovnici;
    auto& product = data.tabulka_vyrobky;
    if (!locate_row(worker, QStringLiteral("Prijmeni"), inputs.worker_surname) ||
        !locate_row(product, QStringLiteral("Nazev"), inputs.product_name))
        return {.outcome = start_outcome::selection_missing};

    const bool offline = data.server_unreachable();
    if (offline && (data.session_headers() == nullptr || waits_locally(data, inputs.reference)))
        return {.outcome = start_outcome::reference_unverifiable};
    const std::optional<std::int32_t> line =
        offline ? std::nullopt : line_of_session(data, inputs.reference);
    if (!offline)
        find_session_header(data, inputs.reference);
    const auto& header = data.Obecne_dotazy;
    const bool continued = !offline && header.record_count() > 0;
    if (continued &&
        header_belongs_elsewhere(data, header, line, station,
                                 product.value(QStringLiteral("Cislo_zaznamu")).toInt()))
        return {.outcome = start_outcome::reference_conflict};
    // Read what the header holds before anything else uses the shared query.
    const std::int32_t stored_shift = continued ? header.value(QStringLiteral("smena")).toInt() : 0;
    const QString stored_batch =
        continued ? header.value(QStringLiteral("Sarze_vyroby")).toString() : QString();
    const std::int32_t stored_batch_size =
        continued ? header.value(QStringLiteral("Velikost_sarze")).toInt() : 0;
    // The protocol evaluates the samples with the header's lot size, so a continued session
    // weighs to it too; a new one weighs to the edit's and stores it.
    const QVariant stored_lot =
        continued ? header.value(QStringLiteral("Max_hod_produkce")) : QVariant();

    take_product_and_worker(station, worker, product);
    station.shift = inputs.shift_position + 1;
    station.reference = inputs.reference;
    station.batch = inputs.batch;
    station.batch_size = inputs.batch_size;
    // Until the first weighing arrives the session has no figures.
    station.statistics = {};
    set_limits(station);
    station.weigh_type = type_continuous;
    // A package left on the pan when the program was restarted has been weighed already.
    await_empty_scale(station);
    station.out_of_range_count = 0;
    station.out_of_range_run = 0;
    station.acceptance_lot = stored_lot.isNull() ? inputs.acceptance_lot : stored_lot.toInt();
    set_acceptance_plan(station);

    if (continued) {
        // A continued reference keeps what its header says, whatever the panel held.
        station.shift = stored_shift;
        station.batch = stored_batch;
        station.batch_size = stored_batch_size;
    } else if (offline || (data.journal_first() && data.session_headers() != nullptr)) {
        // Through the journal: the writer stores it before the session's first weighing.
        data.session_headers()->append(header_of(data, station, now));
    } else {
        store_session_header(data, header_of(data, station, now));
    }
    return {.outcome = start_outcome::started, .continued = continued};
}

void finish_session(vaha& station) {
    set_continuous_texts(station);
    station.running = true;
}

start_outcome start_session(TData_modul& data, vaha& station, const session_inputs& inputs,
                            const QDateTime& now) {
    const session_begun begun = begin_session(data, station, inputs, now);
    if (begun.outcome == start_outcome::started) {
        reload_statistics(data, station);
        finish_session(station);
    }
    return begun.outcome;
}

void reset_session(vaha& station) {
    set_stopped_texts(station);
    station.product_name.clear();
    station.worker_first_name.clear();
    station.worker_surname.clear();
    station.product_id = 0;
    station.batch.clear();
    station.batch_size = 0;
    station.qn = 0;
    station.ean_code.clear();
    station.pzo = 0;
    station.tare = 0;
    station.shift = 0;
    station.reference.clear();
    station.samples = {};
    station.statistics = {};
    station.elapsed = 0;
    station.out_of_range_count = 0;
    station.confirmation_pending = false;
    station.running = false;
}

} // namespace quilm
