// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QTabWidget;

namespace quilm {

class TData_modul;
class dataset_actions;
class record_grid;
class record_navigator;

// The settings editor: the rows of Vahy_nastaveni or Program_nastaveni, chosen from a fixed
// list, in a grid whose cells are edited in place, with a record navigator. Every column the
// table holds is shown. Settings are read at start-up, so what is changed here counts from the
// next start. A change that was not posted when the window is closed is dropped.
class TVahy_nastaveni : public QWidget {
    Q_OBJECT
public:
    explicit TVahy_nastaveni(TData_modul& data, QWidget* parent = nullptr);

    // An item of Combox3 chosen from its list: shows every row of that table.
    void Combox3Select(int index);
    void FormClose();

protected:
    // Showing the window again shows the table chosen before, from its first row.
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TData_modul& data_;
    dataset_actions* actions_;
    QTabWidget* PageControl1 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* Combox3 = nullptr;
    record_grid* DBGrid1 = nullptr;
    record_navigator* DBNavigator1 = nullptr;
};

} // namespace quilm
