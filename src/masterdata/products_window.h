// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "masterdata/record_window.h"
#include "masterdata/tolerable_error.h"

class QPushButton;

namespace quilm {

class TData_modul;

// The products window: EAN code, name, nominal quantity Qn, tolerable negative error PZO and
// tare of every product, with the computation of PZO for the entered Qn by the line's rule.
// "Zpět" keeps the changes of an existing product and drops a new one.
class Tvyrobky : public record_window {
    Q_OBJECT
public:
    explicit Tvyrobky(TData_modul& data, tne_rule rule = tne_rule::program,
                      QWidget* parent = nullptr);

    // "Vypočti odchylku": the tolerable negative error of the Qn typed so far goes into the
    // row's PZO; the row stays in its edit or insert state. A Qn that is not a number is
    // reported and PZO stays as it was.
    void Button2Click();
    // A click in the grid saves the changes of the product being edited.
    void DBGrid1MouseUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* Button2 = nullptr;
    tne_rule rule_;
};

} // namespace quilm
