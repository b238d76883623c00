// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/session.h"

#include "db/data_modul.h"
#include "db/database_error.h"
#include "db/reader_connection.h"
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

// Lines that share one database number their scales each from 1, so a session of another line
// belongs elsewhere whatever its scale number; a session without a line belongs to this one.
bool session_belongs_elsewhere(const TData_modul& data, const stored_session& stored,
                               const vaha& station, std::int32_t product_id) {
    return (stored.line && *stored.line != data.program_number()) ||
           stored.scale_number != station.scale_number || stored.product_id != product_id;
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

stored_session look_up_session(reader_connection& reader, const QString& reference,
                               const cancel_flag& cancelled) {
    const bound_values bound{{QStringLiteral(":reference"), reference}};
    const result_rows header = reader.read_all(
        QStringLiteral("select cislo_vahy, cislo_produktu, smena, Sarze_vyroby, Velikost_sarze, "
                       "Max_hod_produkce from vazeni_hlavicka where reference=:reference"),
        bound, cancelled);
    stored_session stored;
    if (header.cells.empty())
        return stored;
    stored.found = true;
    stored.scale_number = header.cells[0].toInt();
    stored.product_id = header.cells[1].toInt();
    stored.shift = header.cells[2].toInt();
    stored.batch = header.cells[3].toString();
    stored.batch_size = header.cells[4].toInt();
    stored.lot_size = header.cells[5];
    if (reader.engine().keeps_session_lines()) {
        const result_rows line = reader.read_all(
            QStringLiteral("select Cislo_programu from hlavicka_linky where reference=:reference"),
            bound, cancelled);
        if (!line.cells.empty() && !line.cells[0].isNull())
            stored.line = line.cells[0].toInt();
    }
    return stored;
}

std::optional<start_outcome> refuse_inputs(TData_modul& data, const session_inputs& inputs) {
    if (any_input_empty(inputs))
        return start_outcome::inputs_missing;
    if (!locate_row(data.tabulka_pracovnici, QStringLiteral("Prijmeni"), inputs.worker_surname) ||
        !locate_row(data.tabulka_vyrobky, QStringLiteral("Nazev"), inputs.product_name))
        return start_outcome::selection_missing;
    return std::nullopt;
}

session_begun begin_session(TData_modul& data, vaha& station, const session_inputs& inputs,
                            const QDateTime& now, const std::optional<stored_session>& stored) {
    if (const auto refused = refuse_inputs(data, inputs))
        return {.outcome = *refused};
    auto& worker = data.tabulka_pracovnici;
    auto& product = data.tabulka_vyrobky;

    // Without the look-up, or without the console's own connection, a session this console
    // knows locally cannot be told apart from a new one, nor its rows counted.
    const bool offline = !stored || data.server_unreachable();
    if (offline && (data.session_headers() == nullptr || waits_locally(data, inputs.reference)))
        return {.outcome = start_outcome::reference_unverifiable};
    // A header of this console that still waits in the spool is not on the server yet: the
    // session is continued once it is.
    if (const header_spool* headers = data.session_headers();
        headers && headers->holds(inputs.reference))
        return {.outcome = start_outcome::reference_unverifiable};
    const bool continued = stored && stored->found;
    if (continued && session_belongs_elsewhere(
                         data, *stored, station,
                         product.value(QStringLiteral("Cislo_zaznamu")).toInt()))
        return {.outcome = start_outcome::reference_conflict};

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
    // The protocol evaluates the samples with the header's lot size, so a continued session
    // weighs to it too; a new one weighs to the edit's and stores it.
    station.acceptance_lot =
        continued && !stored->lot_size.isNull() ? stored->lot_size.toInt() : inputs.acceptance_lot;
    set_acceptance_plan(station);

    if (continued) {
        // A continued reference keeps what its header says, whatever the panel held.
        station.shift = stored->shift;
        station.batch = stored->batch;
        station.batch_size = stored->batch_size;
        return {.outcome = start_outcome::started, .continued = true};
    }
    const session_header_row header = header_of(data, station, now);
    if (offline) {
        data.session_headers()->append(header);
        return {.outcome = start_outcome::started, .header_spooled = true};
    }
    if (data.journal_first() && data.session_headers() != nullptr) {
        // Through the journal: the writer stores it before the session's first weighing.
        data.session_headers()->append(header);
        return {.outcome = start_outcome::started};
    }
    try {
        store_session_header(data, header);
    } catch (const database_error& refused) {
        header_spool* headers = data.session_headers();
        weighing_spool* spool = data.spool();
        if (headers == nullptr || spool == nullptr)
            throw;
        headers->append(header);
        spool->note_refusal(refused.message());
        return {.outcome = start_outcome::started, .header_spooled = true};
    }
    return {.outcome = start_outcome::started};
}

void finish_session(vaha& station) {
    set_continuous_texts(station);
    station.running = true;
}

start_outcome start_session(TData_modul& data, vaha& station, const session_inputs& inputs,
                            const QDateTime& now) {
    std::optional<stored_session> stored;
    if (!data.server_unreachable() && !refuse_inputs(data, inputs)) {
        const cancel_flag never{false};
        reader_connection reader(data.reader_engine());
        stored = look_up_session(reader, inputs.reference, never);
    }
    const session_begun begun = begin_session(data, station, inputs, now, stored);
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
