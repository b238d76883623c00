// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/station_configuration.h"

#include "db/data_modul.h"
#include "stations/display_texts.h"
#include "stations/station_state.h"
#include "stations/station_view.h"

#include <QStringList>

namespace quilm {
namespace {

// Reads the columns of the current row of a result, noting the columns that were empty.
class row_reader {
public:
    explicit row_reader(const query_dataset& rows)
        : rows_(rows) {}

    QString text(const QByteArray& column) { return read(column).toString(); }
    std::int32_t integer(const QByteArray& column) { return read(column).toInt(); }
    double real(const QByteArray& column) { return read(column).toDouble(); }
    bool boolean(const QByteArray& column) { return read(column).toBool(); }

    beep_pattern pattern(const char* level) {
        const QByteArray suffix(level);
        return {.pause = integer("Pip_pauza_" + suffix),
                .pulse = integer("Pip_impulz_" + suffix),
                .count = integer("Pip_pocet_" + suffix)};
    }

    const QStringList& empty_columns() const { return empty_; }

private:
    QVariant read(const QByteArray& column) {
        const QVariant value = rows_.value(QString::fromLatin1(column));
        if (value.isNull()) {
            empty_.append(QString::fromLatin1(column));
        }
        return value;
    }

    const query_dataset& rows_;
    QStringList empty_;
};

// One line of the incomplete-settings message, or nothing when every column was filled.
void note_empty_columns(QStringList& notes, const QString& row, const row_reader& reader) {
    if (!reader.empty_columns().isEmpty()) {
        notes.append(row + QStringLiteral(": ") +
                     reader.empty_columns().join(QStringLiteral(", ")));
    }
}

void load_program_settings(query_dataset& rows, station_view& view, std::int32_t program_number,
                           QStringList& notes) {
    rows.open(QStringLiteral("select * from Program_nastaveni where Cislo_programu=") +
              QString::number(program_number));
    if (rows.record_count() != 1) {
        view.show_message(QStringLiteral("Chyba čtení záznamu DB program_nastavení!!!"),
                          QStringLiteral("Chyba čtení nastavení programu!!!"));
        view.request_termination();
        return;
    }
    rows.first();
    row_reader row(rows);
    com_port_name = row.text("COM_Port");
    beep_al1 = row.pattern("AL1");
    beep_al2 = row.pattern("AL2");
    beep_al3 = row.pattern("AL3");
    beep_ok = row.pattern("OK");
    path_xls = row.text("Cesta_Ulozeni_XLS");
    path_bmp = row.text("Cesta_ulozeni_BMP");
    path_db_backup = row.text("Cesta_ulozeni_zalohy_DB");
    path_db = row.text("Cesta_ulozeni_DB");
    note_empty_columns(notes, QStringLiteral("Program %1").arg(program_number), row);
}

vaha station_from_row(row_reader& row) {
    vaha v;
    v.can_id = row.integer("Vaha_ID_CAN");
    v.scale_number = row.integer("Vaha_cislo");
    v.description = row.text("Vaha_popis");
    v.zero_tolerance = row.real("Tolerance_nuly");
    v.below_pzo_tolerance = row.real("Tolerance_pod_PZO");
    v.above_qn_tolerance = row.real("Tolerance_nad_Qn");
    v.enabled = row.boolean("Povoleni_vahy");
    v.zero_value = row.real("Hodnota_nuly");
    v.max_hourly_output = row.integer("Max_hod_produkce");
    v.key_samples = row.integer("Cislo_klavesy_navazky");
    v.key_add = row.integer("Cislo_klavesy_pridat");
    v.key_remove = row.integer("Cislo_klavesy_ubrat");
    v.wait_confirmation = row.boolean("navazky_cekat_potvrzeni");
    set_stopped_texts(v);
    return v;
}

void load_scales(query_dataset& rows, std::int32_t program_number, QStringList& notes) {
    rows.open(QStringLiteral("select * from Vahy_nastaveni where Cislo_programu=") +
              QString::number(program_number) + QStringLiteral(" and Povoleni_vahy=true"));
    stations.clear();
    stations.reserve(static_cast<std::size_t>(rows.record_count()));
    for (rows.first(); !rows.eof(); rows.next()) {
        row_reader row(rows);
        if (row.integer("cislo_programu") != program_number) {
            continue; // a row of another program
        }
        stations.push_back(station_from_row(row));
        note_empty_columns(notes,
                           QStringLiteral("Váha %1 (řádek %2)")
                               .arg(stations.back().scale_number)
                               .arg(rows.row() + 1),
                           row);
    }
    station_count = static_cast<std::int32_t>(stations.size());
}

void show_scale_buttons(station_view& view) {
    for (std::int32_t i = 0; i < station_count && i < scale_button_count; ++i) {
        if (stations[i].enabled) {
            view.show_scale_button(i, QStringLiteral("Váha  ") +
                                          QString::number(stations[i].scale_number));
        }
    }
}

} // namespace

void aktivuj_pole_vah(TData_modul& data, station_view& view, std::int32_t program_number) {
    QStringList notes;
    load_program_settings(data.Obecne_dotazy, view, program_number, notes);
    load_scales(data.Obecne_dotazy, program_number, notes);
    show_scale_buttons(view);
    if (!notes.isEmpty()) {
        view.show_message(QStringLiteral("V nastavení chybí hodnoty; místo nich se použije 0 "
                                         "nebo prázdný text:\n") +
                              notes.join(u'\n'),
                          QStringLiteral("Neúplné nastavení"));
    }
}

} // namespace quilm
