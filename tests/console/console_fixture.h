// SPDX-License-Identifier: GPL-3.0-or-later
// What the console tests share: a real SQLite database and inicializace.ini in a temporary
// working folder, the main window started on them, and the message boxes answered by a
// recorder.
#pragma once

#include "console/main_window.h"
#include "db/data_modul.h"
#include "db/database_location.h"
#include "link/can_message.h"
#include "link/message_queue.h"
#include "stations/program_settings.h"
#include "stations/terminal_outbox.h"
#include "widgets/dialogs.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <chrono>

#include <memory>
#include <optional>
#include <vector>

namespace quilm::testing {

inline constexpr std::int32_t test_program = 1;

// A product of Qn 500 g, tare 20 g and PZO 15 g on a scale with zero band -2..2 and an accepted
// range of 455..620 g readings.
inline constexpr double test_qn = 500;
inline constexpr double test_tare = 20;
inline constexpr double test_pzo = 15;

class console_fixture {
public:
    // The database is a new SQLite file in the working folder, or the one given (a fresh
    // database on the PostgreSQL test server). The working folder is a new temporary folder in
    // `parent` (the system's temporary folder unless given).
    explicit console_fixture(const std::optional<database_location>& database = std::nullopt,
                             const QString& parent = QString());
    ~console_fixture();
    console_fixture(const console_fixture&) = delete;
    console_fixture& operator=(const console_fixture&) = delete;

    QString path(const QString& name) const { return folder_.filePath(name); }
    QString folder() const { return folder_.path(); }

    // Rows of the settings and master data, written before the window starts.
    void add_scale(int can_id, int scale_number, int max_hourly_output = 300,
                   bool wait_confirmation = false);
    int add_product(const QString& name, double qn = test_qn, double tare = test_tare,
                    double pzo = test_pzo);
    void add_worker(const QString& first_name, const QString& surname);
    void add_header(const QString& reference, int scale_number, int product_id, int shift,
                    const QString& batch, int batch_size);
    void add_weighing(const QString& reference, int number, int type, double net, double mean);
    // `count` continuous weighings of `net` grams stored in one transaction (a long session).
    void add_weighings(const QString& reference, int count, double net);
    void set_program_setting(const QString& column, const QVariant& value);
    // Makes every statement on the table fail from now on.
    void drop_table(const QString& table) { run(QStringLiteral("drop table %1").arg(table)); }
    int count_rows(const QString& table);
    QVariant header_value(const QString& reference, const QString& column);

    // Attaches the working folder's spool to the data module as start-up does (its rows go into
    // the database first); before start_window.
    void attach_spool();

    // Creates the main window and runs its start-up; its timers are stopped so that each test
    // drives the ticks itself. The boxes start-up showed stay recorded.
    TForm1& start_window();
    // start_window, then forgets the boxes of start-up (the missing adapter, for instance).
    TForm1& start_quietly();
    TForm1& form() { return *form_; }
    // The window's link supervisor: the adapter link, "Restart" and both ticks.
    link_supervisor& supervisor() { return form_->supervisor(); }
    TData_modul& data() { return *data_; }
    // The settings the window runs on; start-up fills them from the INI file and the database.
    program_settings& settings() { return settings_; }
    // The started window's stations and its selection.
    std::vector<vaha>& stations() { return form_->line().stations; }
    std::int32_t selected_station() { return form_->line().selected_station; }
    box_recorder& boxes() { return boxes_; }
    message_rings& rings() { return rings_; }
    terminal_outbox& outbox() { return outbox_; }

    // The console's clock (the outbox's and the refresh's) runs with the real one, this much
    // ahead: a test moves it on instead of waiting.
    void advance_clock(std::chrono::milliseconds by) { clock_ahead_ += by; }

    // The messages waiting in the transmit rings, taken out of them in the order the link
    // would send them now: the urgent ring's first.
    std::vector<can_message> take_sent_messages();

    template <typename Widget>
    Widget* control(const char* name) {
        return form_->findChild<Widget*>(QString::fromLatin1(name));
    }
    QString text_of(const char* label);

    // Clicks scale button Vaha<number>.
    void click_scale_button(int number);
    // Clicks a weighing-type radio button ("RadioButton1" continuous, "RadioButton2" acceptance
    // samples) and waits for the session's figures it counts.
    void click_weighing_type(const char* button);
    // Fills the session inputs of the panel; an empty text leaves that input empty. shift is
    // the item position (0 for "Směna 1"), -1 for none.
    void fill_inputs(int shift, const QString& product, const QString& worker,
                     const QString& reference, const QString& batch, int batch_size = 0);
    // Fills the inputs with the test product and worker and presses START.
    void start_session(const QString& reference);
    void press_start_stop();
    // Lets the window's reads in its workers (a graph, a continued session's figures) end and
    // show what they read.
    void wait_for_reads();

    // One reading of the selected station's scale, as the terminal would send it.
    void weigh(double grams);

private:
    void run(const QString& sql, const QVariantList& values = {});

    box_recorder boxes_;
    QTemporaryDir folder_;
    QString previous_directory_;
    std::unique_ptr<TData_modul> data_;
    program_settings settings_;
    message_rings rings_;
    std::chrono::milliseconds clock_ahead_{0};
    terminal_outbox outbox_{rings_,
                            [this] { return terminal_outbox::clock::now() + clock_ahead_; }};
    std::unique_ptr<TForm1> form_; // after the rings: the window and its link end first
};

} // namespace quilm::testing
