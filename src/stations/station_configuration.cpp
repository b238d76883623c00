// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/station_configuration.h"

#include "db/data_modul.h"
#include "stations/display_texts.h"
#include "stations/production_line.h"
#include "stations/program_settings.h"
#include "stations/station_view.h"

#include <QCoreApplication>
#include <QMap>
#include <QStringList>

namespace quilm {
namespace {

// Loads one program's settings row and then its enabled scales, reusing a single query_dataset for
// both queries. Each row is read through its own row_reader, which turns NULL columns into 0,
// false or empty text and remembers their names. note_empty_columns gathers those names into one
// list of notes that both loads share, so the operator gets them in one box at the end. Only a
// missing or ambiguous settings row stops the load; empty columns and shared CAN nodes are
// reported and the stations stay as loaded.
struct context {
    Q_DECLARE_TR_FUNCTIONS(aktivuj_pole_vah)
};

// Reads the columns of the current row of a result, noting the columns that were empty.
class row_reader {
public:
    // Holds on to the dataset, not to a row: it reads whichever row the dataset stands on. Make a
    // new reader for each row, or the empty columns of earlier rows would be listed under later
    // ones.
    explicit row_reader(const query_dataset& rows)
        : rows_(rows) {}

    // The four getters rely on QVariant's conversions, where NULL gives empty text, 0 or false.
    // Text that is no number also converts to 0, but is not noted, because only NULL counts as
    // empty.
    QString text(const QByteArray& column) { return read(column).toString(); }
    std::int32_t integer(const QByteArray& column) { return read(column).toInt(); }
    double real(const QByteArray& column) { return read(column).toDouble(); }
    bool boolean(const QByteArray& column) { return read(column).toBool(); }

    // `level` is the ending of the column names: "AL1" reads Pip_pauza_AL1, Pip_impulz_AL1 and
    // Pip_pocet_AL1. Braced initializers run from left to right, so empty ones are listed in that
    // order.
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
        // Tested before the getter converts the value: afterwards a NULL and a stored 0 look the
        // same.
        if (value.isNull()) {
            empty_.append(QString::fromLatin1(column));
        }
        return value;
    }

    // A reference, so the dataset must outlive the reader.
    const query_dataset& rows_;
    QStringList empty_;
};

// One line of the incomplete-settings message, or nothing when every column was filled.
void note_empty_columns(QStringList& notes, const QString& row, const row_reader& reader) {
    // Call it after the last column is read, since it takes the list as it stands. With two
    // columns empty, the line reads like "Program 3: COM_Port, Cesta_ulozeni_DB".
    if (!reader.empty_columns().isEmpty()) {
        notes.append(row + QStringLiteral(": ") +
                     reader.empty_columns().join(QStringLiteral(", ")));
    }
}

// False, after telling the operator, when the program has no settings row or more than one.
bool load_program_settings(query_dataset& rows, station_view& view, program_settings& settings,
                           QStringList& notes) {
    const std::int32_t program_number = settings.program_number;
    rows.open(QStringLiteral("select * from Program_nastaveni where Cislo_programu=") +
              QString::number(program_number));
    // With no row there is nothing to read, and with two the database's row order would decide
    // which settings apply. `settings` is still unchanged when this returns false.
    if (rows.record_count() != 1) {
        view.show_message(context::tr("Chyba čtení záznamu DB program_nastavení!!!"),
                          context::tr("Chyba čtení nastavení programu!!!"));
        return false;
    }
    rows.first();
    row_reader row(rows);
    settings.com_port_name = row.text("COM_Port");
    settings.beep_al1 = row.pattern("AL1");
    settings.beep_al2 = row.pattern("AL2");
    settings.beep_al3 = row.pattern("AL3");
    settings.beep_ok = row.pattern("OK");
    settings.path_xls = row.text("Cesta_Ulozeni_XLS");
    // Cesta_ulozeni_BMP is not read: no feature of the program uses it.
    settings.path_db_backup = row.text("Cesta_ulozeni_zalohy_DB");
    settings.path_db = row.text("Cesta_ulozeni_DB");
    note_empty_columns(notes, context::tr("Program %1").arg(program_number), row);
    return true;
}

// Takes the caller's reader instead of making its own, so that the columns found empty here end up
// in the caller's note for the row.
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

std::vector<vaha> load_scales(query_dataset& rows, std::int32_t program_number,
                              QStringList& notes) {
    rows.open(QStringLiteral("select * from Vahy_nastaveni where Cislo_programu=") +
              QString::number(program_number) + QStringLiteral(" and Povoleni_vahy=true"));
    std::vector<vaha> stations;
    // The count only sets the capacity; rows skipped below leave some of it unused.
    stations.reserve(static_cast<std::size_t>(rows.record_count()));
    for (rows.first(); !rows.eof(); rows.next()) {
        row_reader row(rows);
        // Checks the value the database returned, although the query filters on it too. A skipped
        // row adds neither a station nor a note.
        if (row.integer("cislo_programu") != program_number) {
            continue; // a row of another program
        }
        // Must come before the note: it reads the columns the note reports on, and the note takes
        // its scale number from stations.back().
        stations.push_back(station_from_row(row));
        note_empty_columns(
            notes,
            context::tr("Váha %1 (řádek %2)").arg(stations.back().scale_number).arg(rows.row() + 1),
            row);
    }
    return stations;
}

// One line per CAN node that more than one enabled station claims, naming their scale numbers.
// A terminal's messages reach only the first of them; the others never weigh.
QStringList shared_can_nodes(const std::vector<vaha>& stations) {
    // QMap keeps its keys sorted, so nodes are reported in ascending order, and the scales of a
    // node in station order. Scales 1, 2 and 3 on nodes 5, 7 and 5 give {5: 1, 3} and {7: 2}, and
    // only node 5 is named.
    QMap<std::int32_t, QStringList> scales_by_node;
    for (const vaha& station : stations) {
        if (station.enabled) {
            // The first use of a node creates its empty list. An empty Vaha_ID_CAN was loaded as
            // 0, so two scales without one are reported as sharing node 0.
            scales_by_node[station.can_id].append(QString::number(station.scale_number));
        }
    }
    QStringList shared;
    for (auto node = scales_by_node.cbegin(); node != scales_by_node.cend(); ++node) {
        if (node.value().size() > 1) {
            shared.append(context::tr("Uzel CAN %1: váhy %2")
                              .arg(node.key())
                              .arg(node.value().join(QStringLiteral(", "))));
        }
    }
    return shared;
}

void show_scale_buttons(station_view& view, const std::vector<vaha>& stations) {
    // The button index is the station's index in the vector. A station that is not enabled would
    // therefore leave its button out rather than shift the later ones. With 16 stations, indices 0
    // to 13 get buttons.
    for (std::size_t i = 0; i < stations.size() && i < scale_button_count; ++i) {
        if (stations[i].enabled) {
            view.show_scale_button(static_cast<int>(i),
                                   context::tr("Váha  ") +
                                       QString::number(stations[i].scale_number));
        }
    }
}

} // namespace

bool aktivuj_pole_vah(TData_modul& data, station_view& view, program_settings& settings,
                      production_line& line) {
    QStringList notes;
    if (!load_program_settings(data.Obecne_dotazy, view, settings, notes)) {
        // Returns before `line` is touched, so its stations stay as they were.
        return false;
    }
    // Replaces the whole vector, so references to earlier stations no longer hold. The dataset can
    // be reopened here because the settings were already copied out of it.
    line.stations = load_scales(data.Obecne_dotazy, settings.program_number, notes);
    show_scale_buttons(view, line.stations);
    if (!notes.isEmpty()) {
        view.show_message(
            context::tr("V nastavení chybí hodnoty; místo nich se použije 0 nebo prázdný "
                        "text:\n") +
                notes.join(u'\n'),
            context::tr("Neúplné nastavení"));
    }
    // A warning only: the stations stay enabled and the function still returns true.
    if (const QStringList shared = shared_can_nodes(line.stations); !shared.isEmpty()) {
        view.show_message(
            context::tr("Více povolených váh má stejný uzel CAN (Vaha_ID_CAN). Zprávy "
                        "terminálu dostane jen první z nich, ostatní nebudou vážit:\n") +
                shared.join(u'\n'),
            context::tr("Chybné nastavení váh"));
    }
    return true;
}

} // namespace quilm
