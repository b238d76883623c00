// SPDX-License-Identifier: GPL-3.0-or-later
#include "masterdata/workers_window.h"

#include "db/data_modul.h"
#include "masterdata/masterdata_texts.h"

namespace quilm {
namespace {

// Describes the workers window as data: a record_window_setup holding the captions, the fixed
// size, the edited fields, the grid columns and the rules for deleting and cancelling. The
// constructor hands this setup, with the workers table taken from the data module, to
// record_window.
record_window_setup workers_setup() {
    using namespace masterdata_text;
    using field = record_window_setup::field;
    using kind = bound_fields::kind;
    record_window_setup setup;
    setup.object_name = QStringLiteral("pracovnici");
    setup.caption = workers_caption();
    setup.client_size = QSize(712, 577);
    setup.minimise_box = true;
    setup.fields_title = workers_group();
    setup.fields = {
        field{QStringLiteral("ID"), number_label(), {}, kind::whole_number},
        field{QStringLiteral("Jmeno"), first_name_label(), {}, kind::text},
        field{QStringLiteral("Prijmeni"), surname_label(), {}, kind::text},
        field{QStringLiteral("Funkce"), job_label(), {}, kind::text},
    };
    setup.grid_columns = {
        {QStringLiteral("ID"), number_column()},
        {QStringLiteral("Jmeno"), first_name_label()},
        {QStringLiteral("Prijmeni"), surname_label(), true},
        {QStringLiteral("Funkce"), job_label()},
    };
    setup.delete_question = worker_delete_question();
    // This setting goes with the promise that "Zpět" drops every pending change.
    setup.cancel = record_window_setup::cancel_rule::discard;
    return setup;
}

} // namespace

// The table is read out of data while the base is being built, so the data module must already
// exist.
Tpracovnici::Tpracovnici(TData_modul& data, QWidget* parent)
    : record_window(data.tabulka_pracovnici, workers_setup(), parent) {}

} // namespace quilm
