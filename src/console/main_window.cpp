// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, selection, pickers, menu commands and the view the station logic talks to.

#include "console/main_window.h"

#include "console/console_texts.h"
#include "console/drop_down_combo.h"
#include "console/selection.h"
#include "console/session.h"
#include "console/startup.h"
#include "db/data_modul.h"
#include "graphs/dialogs.h"
#include "graphs/graph_range_edits.h"
#include "graphs/trend_chart.h"
#include "graphs/trend_look.h"
#include "stations/acceptance_plan.h"
#include "stations/station_state.h"
#include "stations/terminal_commands.h"
#include "stations/weighing_evaluation.h"
#include "stations/weighing_records.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCollator>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace quilm {
namespace {

// Long enough for every terminal's two lines through a busy adapter, short enough for an
// operator waiting for the window to go.
constexpr auto closing_send_limit = std::chrono::seconds(2);

} // namespace

TForm1::TForm1(TData_modul& data, message_rings& rings, QWidget* parent)
    : QMainWindow(parent)
    , data_(data)
    , rings_(rings)
    , supervisor_(data, *this, rings, this) {
    build_window();
    connect_handlers();
}

TForm1::~TForm1() = default;

void TForm1::closeEvent(QCloseEvent* event) {
    bool closing = true;
    // An error while stopping has been shown; the operator asked to end, so the program ends.
    guarded([&] { closing = stop_sessions_for_closing(); });
    if (!closing) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    QCoreApplication::quit();
}

bool TForm1::stop_sessions_for_closing() {
    QStringList weighing;
    for (std::int32_t i = 0; is_station_index(i); ++i) {
        if (stations[i].running)
            weighing << QString::number(stations[i].scale_number);
    }
    if (weighing.isEmpty())
        return true;
    if (!ask_yes_no(this, console_text::quit_caption(),
                    console_text::quit_question(weighing.join(QStringLiteral(", ")))))
        return false;
    for (std::int32_t i = 0; is_station_index(i); ++i) {
        if (!stations[i].running)
            continue;
        reset_session(stations[i]);
        send_display_texts(rings_.tx_queue, stations[i]);
    }
    // The link closes with the window: the terminals must have read "vypnuto" before.
    supervisor_.finish_sending(closing_send_limit);
    return true;
}

void TForm1::connect_handlers() {
    for (auto* button : scale_buttons_) {
        connect(button, &QToolButton::clicked, this,
                [this, button] { guarded([&] { Vaha_Click(button); }); });
    }
    const auto handle = [this](auto handler) {
        return [this, handler] { guarded([&] { (this->*handler)(); }); };
    };
    connect(ComboBox2, &drop_down_combo::drop_down, this, handle(&TForm1::ComboBox2DropDown));
    connect(ComboBox3, &drop_down_combo::drop_down, this, handle(&TForm1::ComboBox3DropDown));
    connect(Button1, &QPushButton::clicked, this, handle(&TForm1::Button1Click));
    // Clicked comes after the button changed its state, by mouse or by keyboard, so the
    // station's weighing type always follows what the panel shows.
    connect(RadioButton1, &QRadioButton::clicked, this, handle(&TForm1::RadioButton1MouseUp));
    connect(RadioButton2, &QRadioButton::clicked, this, handle(&TForm1::RadioButton1MouseUp));
    connect(BitBtn1, &QPushButton::clicked, this, handle(&TForm1::BitBtn1Click));
    connect(graph_range_->apply_button(), &QPushButton::clicked, this,
            handle(&TForm1::Button2Click));
    connect(Soubor1, &QAction::triggered, this, handle(&TForm1::Soubor1Click));
    connect(Konec1, &QAction::triggered, this, handle(&TForm1::Konec1Click));
    connect(Vrobky1, &QAction::triggered, this, handle(&TForm1::Vrobky1Click));
    connect(Pracovnci1, &QAction::triggered, this, handle(&TForm1::Pracovnci1Click));
    connect(Vrobnlinky1, &QAction::triggered, this, handle(&TForm1::Vrobnlinky1Click));
    connect(Zlohadatabze1, &QAction::triggered, this, handle(&TForm1::Zlohadatabze1Click));
    connect(Restart1, &QAction::triggered, &supervisor_,
            [this] { guarded([this] { supervisor_.Restart1Click(); }); });
    connect(vorbaprotokolu1, &QAction::triggered, this, handle(&TForm1::vorbaprotokolu1Click));
}

bool TForm1::FormCreate() {
    prepare_trend_chart(*Graf_1);
    if (!aktivuj_pole_vah(data_, *this, program_number))
        return false;
    supervisor_.Restart1Click();
    if (station_count == 0) {
        // From the event loop, once the window and start-up's own messages stand.
        QTimer::singleShot(0, this, [this] {
            guarded([this] {
                show_information(this, console_text::no_scales_caption(),
                                 console_text::no_scales_text(program_number));
            });
        });
    }
    return true;
}

// --- the view of the station logic ---

void TForm1::show_scale_button(int button_index, const QString& caption) {
    if (button_index < 0 || button_index >= scale_button_count)
        return;
    scale_buttons_[button_index]->setText(caption);
    scale_actions_[button_index]->setVisible(true);
}

void TForm1::set_status_text(int panel, const QString& text) {
    if (panel >= 0 && panel < static_cast<int>(status_panels_.size()))
        status_panels_[panel]->setText(text);
}

QString TForm1::status_text(int panel) const {
    if (panel >= 0 && panel < static_cast<int>(status_panels_.size()))
        return status_panels_[panel]->text();
    return {};
}

void TForm1::process_pending_events() {
    QCoreApplication::processEvents();
}

void TForm1::show_message(const QString& text, const QString& caption) {
    show_information(this, caption, text);
}

void TForm1::show_error(const QString& text) {
    show_application_error(text);
}

// --- selection and pickers ---

void TForm1::Vaha_Click(QAbstractButton* sender) {
    selected_station = -1;
    selected_button_ = sender;
    selected_scale_number = scale_number_from_caption(sender->text());
    selected_station = find_station_by_scale_number(selected_scale_number);
    if (selected_station < 0) {
        GroupBox1->setVisible(false);
        return;
    }
    GroupBox1->setTitle(console_text::panel_caption_prefix() +
                        QString::number(selected_scale_number));
    GroupBox1->setVisible(true);
    update_hodnot_okna_vahy();
    update_okna_vahy();
    update_graf_z_DB();
}

void TForm1::ComboBox2DropDown() {
    ComboBox2->replace_items({});
    obecne_nastaveni_dat(data_, QStringLiteral("select * from vyrobky order by nazev"));
    auto& products = data_.Obecne_dotazy;
    const int name = products.column(QStringLiteral("nazev"));
    QStringList names;
    for (products.first(); !products.eof(); products.next())
        names << products.value(name).toString();
    // The operators read the list in their alphabet's order (C, Č, ..., H, Ch), which an engine
    // comparing character codes does not give.
    std::stable_sort(names.begin(), names.end(), QCollator(QLocale()));
    ComboBox2->replace_items(names);
}

void TForm1::ComboBox3DropDown() {
    ComboBox3->replace_items({});
    auto& workers = data_.tabulka_pracovnici;
    if (!workers.is_open())
        workers.open();
    // Read through the rows without moving the table's current row, which the workers window
    // shows.
    const int surname = workers.column(QStringLiteral("Prijmeni"));
    auto* rows = workers.model();
    QStringList surnames;
    for (int row = 0; row < rows->rowCount(); ++row)
        surnames << rows->index(row, surname).data().toString();
    ComboBox3->replace_items(surnames);
}

void TForm1::Button1Click() {
    Edit1->setText(reference_for_date(QDate::currentDate()));
}

void TForm1::RadioButton1MouseUp() {
    if (!is_station_index(selected_station))
        return;
    vaha& station = stations[selected_station];
    // Without a sampling plan the samples would have no size: the station stays continuous and
    // the panel (through the refresh) and the terminal say why.
    const bool refused = RadioButton2->isChecked() && !has_acceptance_plan(station);
    if (RadioButton1->isChecked() || refused)
        station.weigh_type = type_continuous;
    else if (RadioButton2->isChecked())
        station.weigh_type = type_first_sample;
    reload_statistics(data_, selected_station);
    update_hodnot_okna_vahy();
    if (refused)
        send_acceptance_refused(rings_.tx_queue, selected_station);
    else
        send_station_display(rings_.tx_queue, selected_station);
}

// --- menu ---

void TForm1::show_window(QWidget* window) {
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

void TForm1::Soubor1Click() {}

void TForm1::Konec1Click() {
    close();
}

void TForm1::Vrobky1Click() {
    show_window(windows_.vyrobky);
}

void TForm1::Pracovnci1Click() {
    show_window(windows_.pracovnici);
}

void TForm1::Vrobnlinky1Click() {
    show_window(windows_.Vahy_nastaveni);
}

void TForm1::vorbaprotokolu1Click() {
    show_window(windows_.Protokol);
}

} // namespace quilm
