// SPDX-License-Identifier: GPL-3.0-or-later
// The "Reference" button of the station panel: the day's reference, or the next free one.

#include "console/main_window.h"
#include "console/selection.h"
#include "console/station_panel.h"
#include "db/background_reader.h"
#include "db/data_modul.h"
#include "db/header_spool.h"
#include "db/table_dataset.h"
#include "widgets/dialogs.h"

#include <QDate>

namespace quilm {
namespace {

// The product chosen on the panel, from the products already read; 0 while none is chosen or
// the list has not been read (reading it here would make the window wait).
std::int32_t chosen_product_id(table_dataset& products, const QString& name) {
    if (name.isEmpty() || !products.is_open())
        return 0;
    const int name_column = products.column(QStringLiteral("Nazev"));
    const int id_column = products.column(QStringLiteral("Cislo_zaznamu"));
    const auto* rows = products.model();
    for (int row = 0; row < rows->rowCount(); ++row) {
        if (rows->index(row, name_column).data().toString() == name)
            return rows->index(row, id_column).data().toInt();
    }
    return 0;
}

// What this console knows without asking the database: the references its other stations
// weigh under, and the headers of this line still waiting to be stored.
QSet<QString> weighed_elsewhere(const production_line& line) {
    QSet<QString> references;
    for (std::size_t i = 0; i < line.stations.size(); ++i) {
        const vaha& station = line.stations[i];
        if (station.running && !line.is_selected(static_cast<std::int32_t>(i)))
            references.insert(station.reference);
    }
    return references;
}

std::vector<stored_reference> waiting_headers(const TData_modul& data) {
    std::vector<stored_reference> waiting;
    if (const header_spool* headers = data.session_headers()) {
        for (const header_spool::entry& entry : headers->entries()) {
            if (!entry.stored)
                waiting.push_back({entry.header.reference,
                                   {entry.header.scale_number, entry.header.product_id,
                                    entry.header.program_number}});
        }
    }
    return waiting;
}

} // namespace

// The stored sessions of the day are read in a worker: the line may be weighing meanwhile.
void TForm1::Button1Click() {
    const vaha* station = line_.selected();
    if (!station || station->running)
        return;
    const QDate today = QDate::currentDate();
    const std::int32_t index = line_.selected_station;
    const bool keeps_lines = data_.keeps_session_lines();
    const reference_owner owner{
        .scale_number = station->scale_number,
        .product_id = chosen_product_id(data_.tabulka_vyrobky, GroupBox1->inputs().product_name),
        .line = keeps_lines ? std::optional(data_.program_number()) : std::nullopt};
    // Shown once all is known, to the station it was asked for, and only while it is stopped.
    const auto propose = [this, index, today, owner](std::vector<stored_reference> stored) {
        const vaha* asking = line_.selected();
        if (line_.selected_station != index || !asking || asking->running)
            return;
        for (stored_reference& waiting : waiting_headers(data_))
            stored.push_back(std::move(waiting));
        GroupBox1->set_reference(propose_reference(today, owner, stored, weighed_elsewhere(line_)));
    };
    // A server known to be out of reach is not asked: what this console knows is all there is.
    if (data_.server_unreachable()) {
        propose({});
        return;
    }
    if (!reference_reader_)
        reference_reader_ = new background_reader(data_.reader_engine(), this);
    reference_reader_->start(
        [today, keeps_lines](reader_connection& reader, const cancel_flag& cancelled) {
            return read_day_references(reader, today, keeps_lines, cancelled);
        },
        [propose](std::vector<stored_reference>&& stored) {
            guarded([&] { propose(std::move(stored)); });
        },
        &show_application_error);
}

} // namespace quilm
