// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, selection, pickers, menu commands and the view the station logic talks to.

#include "console/main_window.h"

#include "console/console_texts.h"
#include "console/line_overview.h"
#include "console/record_sealing.h"
#include "console/selection.h"
#include "console/session.h"
#include "console/startup.h"
#include "console/station_panel.h"
#include "db/background_reader.h"
#include "db/data_modul.h"
#include "graphs/trend_look.h"
#include "stations/acceptance_plan.h"
#include "stations/program_settings.h"
#include "stations/terminal_commands.h"
#include "stations/weighing_evaluation.h"
#include "stations/weighing_records.h"
#include "version/software_identity.h"
#include "widgets/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCollator>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace quilm {
namespace {

// Long enough for every terminal's two lines through a busy adapter, short enough for an
// operator waiting for the window to go.
constexpr auto closing_send_limit = std::chrono::seconds(2);

} // namespace

TForm1::TForm1(TData_modul& data, program_settings& settings, terminal_outbox& outbox,
               QWidget* parent)
    : QMainWindow(parent)
    , data_(data)
    , settings_(settings)
    , outbox_(outbox)
    , supervisor_(data, *this, settings, line_, outbox, this)
    , spool_supervisor_(data, *this, this, this)
    , graph_reader_(new background_reader(data.reader_engine(), this))
    , rebuild_reader_(new background_reader(data.reader_engine(), this)) {
    build_window();
    connect_handlers();
}

// The readers first: the window's parts go before its children, and a reader still working would
// otherwise tell a window half gone that it stopped.
TForm1::~TForm1() {
    graph_reader_->stop();
    rebuild_reader_->stop();
}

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
    for (const vaha& station : line_.stations) {
        if (station.running)
            weighing << QString::number(station.scale_number);
    }
    if (weighing.isEmpty())
        return true;
    if (!ask_yes_no(this, console_text::quit_caption(),
                    console_text::quit_question(weighing.join(QStringLiteral(", ")))))
        return false;
    // Each session stopped here is logged as a STOP would log it, read before it is cleared.
    std::vector<session_stop_event> stopped;
    for (vaha& station : line_.stations) {
        if (!station.running)
            continue;
        stopped.push_back(close_session_records(data_, station));
        reset_session(station);
        send_display_texts(outbox_, priority::urgent, station);
    }
    // The link closes with the window: the terminals must have read "vypnuto" before.
    supervisor_.finish_sending(closing_send_limit);
    // An event the database refuses waits for the next one, which the program's end records;
    // the error has been shown, and the window closes all the same.
    for (const session_stop_event& event : stopped)
        guarded([&] {
            data_.events().record(event_kind::session_stop, event.text, event.closes);
        });
    return true;
}

void TForm1::connect_handlers() {
    for (auto* button : scale_buttons_) {
        connect(button, &QToolButton::clicked, this,
                [this, button] { guarded([&] { Vaha_Click(button); }); });
    }
    connect_panel();
    connect(overview_, &line_overview::station_chosen, this, [this](std::int32_t index) {
        guarded([&] {
            if (index >= 0 && index < scale_button_count)
                Vaha_Click(scale_buttons_[index]);
        });
    });
    const auto handle = [this](auto handler) {
        return [this, handler] { guarded([&] { (this->*handler)(); }); };
    };
    connect(Soubor1, &QAction::triggered, this, handle(&TForm1::Soubor1Click));
    connect(Oprogramu1, &QAction::triggered, this, handle(&TForm1::Oprogramu1Click));
    connect(Konec1, &QAction::triggered, this, handle(&TForm1::Konec1Click));
    connect(Vrobky1, &QAction::triggered, this, handle(&TForm1::Vrobky1Click));
    connect(Pracovnci1, &QAction::triggered, this, handle(&TForm1::Pracovnci1Click));
    connect(Vrobnlinky1, &QAction::triggered, this, handle(&TForm1::Vrobnlinky1Click));
    connect(Zlohadatabze1, &QAction::triggered, this, handle(&TForm1::Zlohadatabze1Click));
    connect(Restart1, &QAction::triggered, &supervisor_,
            [this] { guarded([this] { supervisor_.Restart1Click(); }); });
    connect(vorbaprotokolu1, &QAction::triggered, this, handle(&TForm1::vorbaprotokolu1Click));
    connect(Udalosti1, &QAction::triggered, this, handle(&TForm1::Udalosti1Click));
}

// What the operator asks on the panel, and what it means.
void TForm1::connect_panel() {
    const auto handle = [this](auto handler) {
        return [this, handler] { guarded([&] { (this->*handler)(); }); };
    };
    connect(GroupBox1, &station_panel::product_list_wanted, this,
            handle(&TForm1::ComboBox2DropDown));
    connect(GroupBox1, &station_panel::worker_list_wanted, this,
            handle(&TForm1::ComboBox3DropDown));
    connect(GroupBox1, &station_panel::reference_wanted, this, handle(&TForm1::Button1Click));
    connect(GroupBox1, &station_panel::weighing_type_chosen, this,
            [this](std::int32_t type) { guarded([&] { RadioButton1MouseUp(type); }); });
    connect(GroupBox1, &station_panel::start_stop_clicked, this, handle(&TForm1::BitBtn1Click));
    connect(GroupBox1, &station_panel::graph_range_applied, this, handle(&TForm1::Button2Click));
    for (background_reader* reader : {graph_reader_, rebuild_reader_}) {
        connect(reader, &background_reader::busy_changed, this, &TForm1::show_reading);
        connect(reader, &background_reader::connection_lost, &spool_supervisor_,
                &spool_supervisor::connection_lost);
    }
}

bool TForm1::FormCreate() {
    prepare_trend_chart(GroupBox1->graph());
    if (!aktivuj_pole_vah(data_, *this, settings_, line_))
        return false;
    supervisor_.Restart1Click();
    fit_to_line(line_.stations.size());
    overview_->set_empty_text(line_.stations.empty()
                                  ? console_text::no_scales_text(settings_.program_number)
                                  : QString());
    show_overview();
    if (line_.stations.empty()) {
        // From the event loop, once the window and start-up's own messages stand.
        QTimer::singleShot(0, this, [this] {
            guarded([this] {
                show_information(this, console_text::no_scales_caption(),
                                 console_text::no_scales_text(settings_.program_number));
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
    if (panel < 0 || panel >= static_cast<int>(status_panels_.size()))
        return;
    status_panels_[panel]->setText(text);
    if (panel == status_panel_unsaved) {
        status_panels_[panel]->setVisible(!text.isEmpty());
        // The tiles say it too: the line is weighing, but not into the database.
        if (overview_)
            overview_->set_not_stored_text(text);
    }
}

QString TForm1::status_text(int panel) const {
    if (panel >= 0 && panel < static_cast<int>(status_panels_.size()))
        return status_panels_[panel]->text();
    return {};
}

// A click or a key handled here would run its handler, and the box it may open, inside the
// handler that let events run: that one would then wait for the operator. User input waits for
// the main loop instead.
void TForm1::process_pending_events() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TForm1::show_message(const QString& text, const QString& caption) {
    show_information(this, caption, text);
}

// Shown from the main loop: a box opened inside a timer's handler holds that timer until the
// operator closes it, and the receive tick that reports here must keep running meanwhile.
void TForm1::show_error(const QString& text) {
    QMetaObject::invokeMethod(
        this, [text] { show_application_error(text); }, Qt::QueuedConnection);
}

// --- selection and pickers ---

void TForm1::Vaha_Click(QAbstractButton* sender) {
    line_.selected_station = -1;
    selected_button_ = sender;
    sender->setChecked(true);
    line_.selected_scale_number = scale_number_from_caption(sender->text());
    line_.selected_station = line_.find_station_by_scale_number(line_.selected_scale_number);
    if (line_.selected_station < 0) {
        GroupBox1->setVisible(false);
        show_overview();
        return;
    }
    // The operator has looked at the station now.
    line_.stations[line_.selected_station].needs_operator = false;
    GroupBox1->show_scale_number(line_.selected_scale_number);
    GroupBox1->setVisible(true);
    update_hodnot_okna_vahy();
    update_okna_vahy();
    show_graph_range_of_selection();
    update_graf_z_DB();
}

void TForm1::ComboBox2DropDown() {
    GroupBox1->set_product_names({});
    obecne_nastaveni_dat(data_, QStringLiteral("select * from vyrobky order by nazev"));
    auto& products = data_.Obecne_dotazy;
    const int name = products.column(QStringLiteral("nazev"));
    QStringList names;
    for (products.first(); !products.eof(); products.next())
        names << products.value(name).toString();
    // The operators read the list in their alphabet's order (C, Č, ..., H, Ch), which an engine
    // comparing character codes does not give.
    std::stable_sort(names.begin(), names.end(), QCollator(QLocale()));
    GroupBox1->set_product_names(names);
}

void TForm1::ComboBox3DropDown() {
    GroupBox1->set_worker_surnames({});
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
    GroupBox1->set_worker_surnames(surnames);
}

// The rebuild reads the whole session: it runs in a worker (an aggregate of a million rows
// takes longer than the line may wait).
void TForm1::RadioButton1MouseUp(std::int32_t chosen_type) {
    vaha* station = line_.selected();
    if (!station)
        return;
    // Without a sampling plan the samples would have no size: the station stays continuous and
    // the panel (through the refresh) and the terminal say why.
    const bool refused = chosen_type != type_continuous && !has_acceptance_plan(*station);
    station->weigh_type = refused ? type_continuous : chosen_type;
    rebuild_for_weighing_type(line_.selected_station, refused);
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

void TForm1::Oprogramu1Click() {
    const software_identity identity = running_identity();
    show_information(
        this, console_text::about_caption(),
        console_text::about_text(identity.version, identity.revision, identity.executable_sha256));
}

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

void TForm1::Udalosti1Click() {
    show_window(windows_.Udalosti);
}

} // namespace quilm
