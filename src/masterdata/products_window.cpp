// SPDX-License-Identifier: GPL-3.0-or-later
#include "masterdata/products_window.h"

#include "db/data_modul.h"
#include "masterdata/dataset_actions.h"
#include "masterdata/masterdata_texts.h"

#include <QEvent>
#include <QPushButton>

namespace quilm {
namespace {

// Configures the general record window for the products table and adds two things to it: computing
// the tolerable error from Qn, and saving an edited product on a click in the grid.
// products_setup() hands the fields, grid columns and texts to the base class, and the constructor
// then attaches the button and the event filter. Both actions go through actions().run(), so
// failures reach the operator in the usual way.
const QString qn = QStringLiteral("Qn");
const QString pzo = QStringLiteral("Odchylka_PZO");

record_window_setup products_setup() {
    using namespace masterdata_text;
    using field = record_window_setup::field;
    using kind = bound_fields::kind;
    record_window_setup setup;
    setup.object_name = QStringLiteral("vyrobky");
    setup.caption = products_caption();
    setup.client_size = QSize(723, 586);
    setup.centred = true;
    setup.fields_title = products_group();
    setup.fields = {
        field{QStringLiteral("Kod_EAN"), ean_label(), {}, kind::text},
        field{qn, qn_label(), grams(), kind::number},
        field{pzo, pzo_label(), grams(), kind::number},
        field{QStringLiteral("Tara"), tare_label(), grams(), kind::number},
        field{QStringLiteral("nazev"), name_label(), {}, kind::text},
    };
    // The order here is the order in the grid; the extra true marks the column that fills the
    // remaining width.
    setup.grid_columns = {
        {QStringLiteral("Kod_EAN"), ean_column()},
        {QStringLiteral("nazev"), name_column(), true},
        {qn, qn_column()},
        {pzo, pzo_column()},
        {QStringLiteral("Tara"), tare_column()},
    };
    setup.delete_question = product_delete_question();
    setup.cancel = record_window_setup::cancel_rule::keep_edit;
    return setup;
}

} // namespace

Tvyrobky::Tvyrobky(TData_modul& data, tne_rule rule, QWidget* parent)
    : record_window(data.tabulka_vyrobky, products_setup(), parent)
    , Button2(new QPushButton(masterdata_text::compute_button(), this))
    , rule_(rule) {
    Button2->setObjectName(QStringLiteral("Button2"));
    // In a dialog Enter can press an auto-default button, which would compute a new PZO unasked.
    Button2->setAutoDefault(false);
    place_beside(pzo, Button2);
    connect(Button2, &QPushButton::clicked, this, &Tvyrobky::Button2Click);
    // A table view receives its mouse events on the viewport, so a filter on the grid itself would
    // miss them.
    grid()->viewport()->installEventFilter(this);
}

void Tvyrobky::Button2Click() {
    actions().run(
        [this] {
            if (!actions().holds(usable_when::changing)) {
                return;
            }
            // Qn is read before anything is written, so a Qn that is no number changes nothing.
            const double error = tolerable_error(fields().typed_number(qn), rule_);
            // Written before the computed value is set, so that the result replaces anything typed
            // for PZO. If another field cannot be stored, this throws and PZO is not set.
            fields().write_typed();
            actions().dataset().set_value(pzo, error);
        },
        dataset_actions::typed_input::drop);
}

void Tvyrobky::DBGrid1MouseUp() {
    actions().run([this] {
        // Only an edited row is posted; a new product stays pending after the click.
        if (actions().dataset().state() == dataset_state::edit) {
            actions().dataset().post();
        }
    });
}

bool Tvyrobky::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        DBGrid1MouseUp();
    }
    // The release is passed on, so the base class still handles it.
    return record_window::eventFilter(watched, event);
}

} // namespace quilm
