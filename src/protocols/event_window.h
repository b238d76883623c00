// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/query_result.h"
#include "protocols/records_check.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;

namespace quilm {

class TData_modul;
class background_reader;
class event_list_model;
struct event_reading;

// "Protokoly → Události": the event log of this program, newest first, within a range of days
// and optionally of one kind, read only. Every showing and every "Zobrazit" reads the list and
// checks the log's seals in a worker, and tells the outcome under the list.
class TUdalosti : public QWidget {
    Q_OBJECT
public:
    explicit TUdalosti(TData_modul& data, QWidget* parent = nullptr);
    ~TUdalosti() override;

    // "Zobrazit": lists the events of the chosen days and kind and checks the log.
    void Button1Click();
    // True while the list and the check are being read.
    bool reading() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void show_read(event_reading&& read);

    TData_modul& data_;
    QDateEdit* DateTimePicker1 = nullptr; // from
    QDateEdit* DateTimePicker2 = nullptr; // to
    QComboBox* ComboBox1 = nullptr;       // kind
    QPushButton* Button1 = nullptr;       // "Zobrazit"
    QTableView* DBGrid1 = nullptr;
    QLabel* Label1 = nullptr; // the check of the log's seals
    query_result events_;
    event_list_model* list_ = nullptr;
    background_reader* reader_ = nullptr; // a child: its thread ends before the window's parts
};

} // namespace quilm
