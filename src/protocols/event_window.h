// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocols/records_check.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;

namespace quilm {

class TData_modul;
class event_list_model;

// "Protokoly → Události": the event log of this program, newest first, within a range of days
// and optionally of one kind, read only. Every showing and every "Zobrazit" checks the log's
// seals on a worker and tells the outcome under the list.
class TUdalosti : public QWidget {
    Q_OBJECT
public:
    explicit TUdalosti(TData_modul& data, QWidget* parent = nullptr);
    ~TUdalosti() override;

    // "Zobrazit": lists the events of the chosen days and kind and checks the log.
    void Button1Click();
    // Blocks until the check still running has ended (its outcome is queued).
    void wait_for_check();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void check_log();
    void show_check(const records_check& check);

    TData_modul& data_;
    QDateEdit* DateTimePicker1 = nullptr; // from
    QDateEdit* DateTimePicker2 = nullptr; // to
    QComboBox* ComboBox1 = nullptr;       // kind
    QPushButton* Button1 = nullptr;       // "Zobrazit"
    QTableView* DBGrid1 = nullptr;
    QLabel* Label1 = nullptr; // the check of the log's seals
    event_list_model* list_ = nullptr;
    records_check_runner* checks_ = nullptr;
    int checks_started_ = 0;
};

} // namespace quilm
