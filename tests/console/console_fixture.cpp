// SPDX-License-Identifier: GPL-3.0-or-later
#include "console_fixture.h"

#include "console/drop_down_combo.h"
#include "console/startup.h"
#include "db/database_location.h"
#include "stations/weighing_evaluation.h"
#include "widgets/number_edit.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

namespace quilm::testing {

// Sets up a console in a temporary folder and drives it as an operator and a terminal would. The
// constructor writes the INI file, makes the folder the working directory and opens the data
// module. Master data goes in as plain SQL rows, start_window builds the window on them, and
// clicks, filled inputs and weigh then act on that window. Whatever reaches for controls, stations
// or reads goes through form_, so start_window has to come first. Commands the console queues
// collect in rings_, where take_sent_messages drains them.
console_fixture::console_fixture(const std::optional<database_location>& database,
                                 const QString& parent)
    : folder_((parent.isEmpty() ? QDir::tempPath() : parent) + QStringLiteral("/quilm-XXXXXX"))
    , previous_directory_(QDir::currentPath()) {
    if (!folder_.isValid())
        throw std::runtime_error("no temporary folder");
    QDir(folder_.path()).mkpath(QStringLiteral("XLS_INI"));
    // CISLO has to equal test_program: add_scale files its rows under that number, and
    // start_window reads it back from here.
    QFile ini(path(QStringLiteral("XLS_INI/inicializace.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write("[PROGRAM]\nCISLO=1\n");
    ini.close();
    // The working directory belongs to the whole process, so nested fixtures must end in reverse
    // order for each to restore the right one.
    QDir::setCurrent(folder_.path());
    database_location where;
    where.name = path(QStringLiteral("XLS_INI/quilm.db"));
    data_ = std::make_unique<TData_modul>(database.value_or(where), test_program);
    // Nothing is plugged in unless a test says so.
    set_program_setting(QStringLiteral("COM_Port"), path(QStringLiteral("no-adapter")));
}

console_fixture::~console_fixture() {
    // The window refers to the data module and goes first. The database is closed and the folder
    // left before folder_ removes it, as some platforms refuse to delete open files or a current
    // directory.
    form_.reset();
    data_.reset();
    QDir::setCurrent(previous_directory_);
}

// Values bind to the question marks by position. A failed prepare or exec throws the statement's
// text, so a broken setup ends the test at once.
void console_fixture::run(const QString& sql, const QVariantList& values) {
    QSqlQuery query(data_->database());
    if (!query.prepare(sql))
        throw std::runtime_error(sql.toStdString());
    for (const auto& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw std::runtime_error(sql.toStdString());
}

void console_fixture::add_scale(int can_id, int scale_number, int max_hourly_output,
                                bool wait_confirmation) {
    // With the test product these tolerances give readings from 500 + 20 - 15 - 50 = 455 to 500 +
    // 20 + 100 = 620 g.
    run(QStringLiteral(
            "insert into Vahy_nastaveni (Cislo_programu, Vaha_ID_CAN, Vaha_cislo, Vaha_popis, "
            "Tolerance_nuly, Tolerance_pod_PZO, Tolerance_nad_Qn, Povoleni_vahy, Hodnota_nuly, "
            "Max_hod_produkce, Cislo_klavesy_navazky, Cislo_klavesy_pridat, "
            "Cislo_klavesy_ubrat, navazky_cekat_potvrzeni) "
            "values (?, ?, ?, ?, 2, 50, 100, ?, 0, ?, 1, 2, 3, ?)"),
        {test_program, can_id, scale_number, QStringLiteral("Linka %1").arg(scale_number), true,
         max_hourly_output, wait_confirmation});
}

int console_fixture::add_product(const QString& name, double qn, double tare, double pzo) {
    run(QStringLiteral("insert into vyrobky (Kod_EAN, nazev, Qn, Odchylka_PZO, Tara) "
                       "values (?, ?, ?, ?, ?)"),
        {QStringLiteral("8590000000001"), name, qn, pzo, tare});
    // The highest record number is the row just inserted, as long as numbers grow and nothing else
    // inserts meanwhile.
    QSqlQuery id(data_->database());
    id.exec(QStringLiteral("select max(Cislo_zaznamu) from vyrobky"));
    id.next();
    data_->tabulka_vyrobky.close();
    return id.value(0).toInt();
}

void console_fixture::add_worker(const QString& first_name, const QString& surname) {
    // The ID is the row count plus one, so it stays unique only while no worker is deleted.
    run(QStringLiteral("insert into osoby (ID, Jmeno, Prijmeni, Funkce) values (?, ?, ?, ?)"),
        {count_rows(QStringLiteral("osoby")) + 1, first_name, surname, QStringLiteral("obsluha")});
    data_->tabulka_pracovnici.close();
}

void console_fixture::add_header(const QString& reference, int scale_number, int product_id,
                                 int shift, const QString& batch, int batch_size) {
    run(QStringLiteral("insert into vazeni_hlavicka (Reference, cislo_produktu, cislo_vahy, "
                       "vyrobek, Qn, smena, Sarze_vyroby, Velikost_sarze, Max_hod_produkce, "
                       "datum) values (?, ?, ?, 'Mouka', 500, ?, ?, ?, 300, ?)"),
        {reference, product_id, scale_number, shift, batch, batch_size,
         QDateTime::currentDateTime()});
}

void console_fixture::add_weighing(const QString& reference, int number, int type, double net,
                                   double mean) {
    // Gross and deviation are derived: net 500 is stored with gross 520, and a mean of 499 with
    // deviation -1.
    run(QStringLiteral("insert into vazeni (Cislo_vazeni, reference, Typ_vazeni, Netto, Brutto, "
                       "Datum_cas, Prumer_vazeni, Odchylka_prumeru, Regulacni_zaznam) "
                       "values (?, ?, ?, ?, ?, ?, ?, ?, 0)"),
        {number, reference, type, net, net + test_tare, QDateTime::currentDateTime(), mean,
         mean - test_qn});
}

void console_fixture::add_weighings(const QString& reference, int count, double net) {
    QSqlDatabase db = data_->database();
    // One transaction spares a commit for each row. Numbers start at 0 on each call, so a second
    // call for the same reference repeats them.
    db.transaction();
    for (int i = 0; i < count; ++i)
        add_weighing(reference, i, 0, net, net);
    db.commit();
}

void console_fixture::set_program_setting(const QString& column, const QVariant& value) {
    // A column name cannot be bound, so it is put into the text. Without a where clause the update
    // reaches every row.
    run(QStringLiteral("update Program_nastaveni set %1 = ?").arg(column), {value});
}

int console_fixture::count_rows(const QString& table) {
    // Errors are not checked here: a count on a dropped table gives an invalid value, which reads
    // as 0.
    QSqlQuery count(data_->database());
    count.exec(QStringLiteral("select count(*) from %1").arg(table));
    count.next();
    return count.value(0).toInt();
}

QVariant console_fixture::header_value(const QString& reference, const QString& column) {
    QSqlQuery row(data_->database());
    row.prepare(QStringLiteral("select %1 from vazeni_hlavicka where reference = ?").arg(column));
    row.addBindValue(reference);
    row.exec();
    return row.next() ? row.value(0) : QVariant();
}

void console_fixture::attach_spool() {
    attach_weighing_spool(*data_, path(QStringLiteral("XLS_INI/")));
}

TForm1& console_fixture::start_window() {
    settings_ = {};
    settings_.ini_folder = working_ini_folder();
    settings_.program_number = read_program_number(settings_.ini_folder).value_or(0);
    form_ = std::make_unique<TForm1>(*data_, settings_, outbox_);
    form_->show();
    form_->FormCreate();
    // Stopped after FormCreate, to catch timers started there, and before events are processed, so
    // that no tick slips in.
    for (const char* timer : {"Timer1", "Timer2", "Timer3"})
        control<QTimer>(timer)->stop();
    // The tool bar lays out the scale buttons it was told to show.
    QCoreApplication::processEvents();
    return *form_;
}

TForm1& console_fixture::start_quietly() {
    start_window();
    boxes_.clear();
    return *form_;
}

QString console_fixture::text_of(const char* label) {
    // findChild also matches the type, so a line edit of that name gives null here and is tried
    // next.
    if (auto* shown = control<QLabel>(label))
        return shown->text();
    if (auto* edit = control<QLineEdit>(label))
        return edit->text();
    throw std::runtime_error(label);
}

void console_fixture::click_scale_button(int number) {
    // The number is the button's, not the terminal's or the scale's: a lone scale 7 on terminal 4
    // is button 1.
    control<QToolButton>(QStringLiteral("Vaha%1").arg(number).toLatin1().constData())->click();
    wait_for_reads();
}

void console_fixture::click_weighing_type(const char* button) {
    control<QRadioButton>(button)->click();
    wait_for_reads();
}

void console_fixture::wait_for_reads() {
    // qWaitFor keeps the event loop running, which lets results from the workers reach the window
    // while this waits.
    if (!QTest::qWaitFor([this] { return !form_->reading(); }, 10'000))
        throw std::runtime_error("the window's reads did not end");
}

void console_fixture::fill_inputs(int shift, const QString& product, const QString& worker,
                                  const QString& reference, const QString& batch, int batch_size) {
    auto* shifts = control<drop_down_combo>("ComboBox1");
    shifts->setCurrentIndex(shift);
    if (shift < 0)
        shifts->setEditText(QString());
    control<drop_down_combo>("ComboBox2")->setEditText(product);
    control<drop_down_combo>("ComboBox3")->setEditText(worker);
    control<QLineEdit>("Edit1")->setText(reference);
    control<QLineEdit>("Edit2")->setText(batch);
    control<number_edit>("PBNumEdit6")->set_value(batch_size);
}

void console_fixture::start_session(const QString& reference) {
    fill_inputs(0, QStringLiteral("Mouka"), QStringLiteral("Novák"), reference,
                QStringLiteral("S-1"), 100);
    press_start_stop();
}

void console_fixture::press_start_stop() {
    // The same button starts and stops. A test that stops a session sets the recorder's answer
    // beforehand, since the question comes up within the click.
    control<QPushButton>("BitBtn1")->click();
    wait_for_reads();
}

void console_fixture::weigh(double grams) {
    // Goes straight to the evaluation, past the receive ring and the ticks. The reading includes
    // the tare: 520 is a net 500. The readings 0, 510, 0 make one weighing.
    evaluate_weight(*data_, *form_, settings_, form_->line(), outbox_, selected_station(), grams);
}

std::vector<can_message> console_fixture::take_sent_messages() {
    std::vector<can_message> sent;
    // Popping empties the rings, so a test can also call this just to discard earlier commands and
    // then see only the new ones.
    for (can_message m; rings_.pop_next_command(m);)
        sent.push_back(m);
    return sent;
}

} // namespace quilm::testing
