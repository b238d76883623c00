// SPDX-License-Identifier: GPL-3.0-or-later
// The line overview and the panel tell the operator what every station does without selecting
// it: weighing, sampling, waiting for a confirmation, a decided sample, a silent terminal, no
// adapter.

#include "overview_test.h"

#include "console_fixture.h"
#include "fake_adapter.h"

#include "console/line_overview.h"
#include "console/station_tile.h"
#include "stations/terminal_refresh.h"

#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QTest>

namespace quilm::testing {
namespace {

// Drives a console window through console_fixture and compares the texts on the tiles and the
// panel with the expected ones. The main test runs once for each row of its _data slot, where a
// scenario picks both the set-up of the line and the readings fed to it. weigh_packages supplies
// the readings, while next_refresh moves the clock and calls the timer handlers directly, so no
// test sits through real refresh periods. overview_of and tile_label then find the widgets to
// compare.
const QString reference = QStringLiteral("R-1");

// stopped and no_adapter differ from the rest by their set-up alone; the others also need readings
// or refreshes, which the switch in the test supplies.
enum class scenario {
    stopped,
    continuous,
    package_under_t2,
    sampling,
    awaiting_confirmation,
    first_sample_accepts,
    first_sample_rejects,
    terminal_silent,
    no_adapter,
};

// Readings of the scale: a package of `gross` grams put on and taken off, `times` over.
void weigh_packages(console_fixture& line, double gross, int times) {
    // The 0 after each reading ends the package. Without it, readings in a row would count as one
    // package read several times.
    for (int i = 0; i < times; ++i) {
        line.weigh(gross);
        line.weigh(0);
    }
}

// One period of the terminal refresh: every terminal is polled once, and the panel shows the
// count at the 2 s tick.
void next_refresh(console_fixture& line) {
    // The clock moves first, so that the handlers find a whole period gone; the panel's tick comes
    // last, to show what the poll has just counted.
    line.advance_clock(refresh_period);
    line.supervisor().Timer1Timer();
    line.supervisor().Timer2Timer();
}

// Needs a window that has been built, since the pointer found is used unchecked.
line_overview& overview_of(console_fixture& line) {
    return *line.form().findChild<line_overview*>();
}

// The name must be the object name of a label inside the tile; findChild gives null for another.
QString tile_label(const station_tile& tile, const char* name) {
    return tile.findChild<QLabel*>(QString::fromLatin1(name))->text();
}

} // namespace

void overview_test::initTestCase() {
    // The expected texts have a decimal comma, as in 500,00g, whatever the locale of the machine.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
}

void overview_test::tile_and_panel_say_what_a_station_does_data() {
    QTest::addColumn<scenario>("what");
    QTest::addColumn<QString>("activity");    // on the tile
    QTest::addColumn<QString>("panel_state"); // LabelStav
    QTest::addColumn<QString>("counts");
    QTest::addColumn<QString>("contact"); // on the tile and Label37
    QTest::addColumn<QString>("verdict"); // of the rules for prepackages
    QTest::addColumn<tone>("tile_tone");

    const QString answers = QStringLiteral("Terminal komunikuje.");
    const QString too_few = QStringLiteral("℮ nelze posoudit");
    // Sampled packages are not counted here: after a whole sample of 30 the tile still says 0 ks.
    const QString none = QStringLiteral("0 ks · pod T1: 0");
    const auto row = [&](const char* name, scenario what, const QString& activity,
                         const QString& panel_state, const QString& counts, const QString& contact,
                         const QString& verdict, tone tile_tone) {
        // The values must follow the order and types of the columns above, which Qt Test compares
        // only at run time.
        QTest::newRow(name) << what << activity << panel_state << counts << contact << verdict
                            << tile_tone;
    };
    // A stopped station's terminal is polled as well, so its contact is shown although nothing is
    // weighed.
    row("stopped", scenario::stopped, "zastaveno", "", "", answers, "", tone::quiet);
    // Readings 520 and 501.5 g with a tare of 20 g: nets 500 and 481.5 g, the second under
    // T1 = 485 g.
    row("continuous", scenario::continuous, "průběžné vážení", "průběžné vážení",
        "2 ks · pod T1: 1", answers, too_few, tone::normal);
    // A reading of 480 g: a net of 460 g under T2 = 470 g breaks the rules at once.
    row("package under T2", scenario::package_under_t2, "průběžné vážení", "průběžné vážení",
        "1 ks · pod T1: 1", answers, "℮ nesplněno", tone::fault);
    row("sampling", scenario::sampling, "výběr 1: 12 z 30", "výběr 1: 12 z 30", none, answers,
        too_few, tone::normal);
    // The same text stands on tile and panel, but the tone is attention: the operator has to act
    // before the sample goes on.
    row("awaiting confirmation", scenario::awaiting_confirmation, "čeká na potvrzení",
        "čeká na potvrzení", none, answers, too_few, tone::attention);
    row("first sample accepts", scenario::first_sample_accepts, "výběr 1: vyhovuje",
        "výběr 1: vyhovuje", none, answers, too_few, tone::good);
    row("first sample rejects", scenario::first_sample_rejects, "výběr 1: nevyhovuje",
        "výběr 1: nevyhovuje", none, answers, too_few, tone::fault);
    // One refresh without a frame still counts as answering, as in the rows above; after six the
    // terminal is reported silent.
    row("terminal silent", scenario::terminal_silent, "průběžné vážení", "průběžné vážení", none,
        "Terminal nekomunikuje!!!", too_few, tone::fault);
    // A missing adapter has its own text, so it is not mistaken for a silent terminal.
    row("no adapter", scenario::no_adapter, "průběžné vážení", "průběžné vážení", none,
        "Adaptér není připojen!!!", too_few, tone::fault);
}

void overview_test::tile_and_panel_say_what_a_station_does() {
    QFETCH(scenario, what);
    QFETCH(QString, activity);
    QFETCH(QString, panel_state);
    QFETCH(QString, counts);
    QFETCH(QString, contact);
    QFETCH(QString, verdict);
    QFETCH(tone, tile_tone);

    console_fixture line;
    line.add_scale(4, 1, 300, what == scenario::awaiting_confirmation);
    line.add_scale(5, 2);
    line.add_product(QStringLiteral("Mouka"));
    line.add_worker(QStringLiteral("Jan"), QStringLiteral("Novák"));
    std::optional<fake_adapter> adapter;
    if (what != scenario::no_adapter) {
        adapter.emplace();
        line.set_program_setting(QStringLiteral("COM_Port"),
                                 QString::fromStdString(adapter->device()));
    }
    line.start_quietly();
    line.click_scale_button(1);
    // Every terminal counts as answering after the first refresh.
    if (adapter)
        next_refresh(line);
    if (what != scenario::stopped) {
        line.start_session(reference);
        line.weigh(0);
    }
    const bool sampling = what == scenario::sampling || what == scenario::awaiting_confirmation ||
                          what == scenario::first_sample_accepts ||
                          what == scenario::first_sample_rejects;
    if (sampling)
        line.control<QRadioButton>("RadioButton2")->click();
    switch (what) {
    case scenario::continuous:
        weigh_packages(line, 520, 1);
        weigh_packages(line, 501.5, 1);
        break;
    case scenario::package_under_t2:
        weigh_packages(line, 480, 1);
        break;
    case scenario::sampling:
        weigh_packages(line, 520, 12);
        break;
    case scenario::awaiting_confirmation:
        line.weigh(520);
        break;
    case scenario::first_sample_accepts:
        weigh_packages(line, 500, 1); // one package under T1 (net 480 g) is still accepted
        weigh_packages(line, 520, 29);
        break;
    case scenario::first_sample_rejects:
        weigh_packages(line, 480, 3);
        weigh_packages(line, 520, 27);
        break;
    case scenario::terminal_silent:
        // Six refreshes without a frame from the terminal.
        for (int period = 0; period < 6; ++period)
            next_refresh(line);
        break;
    default:
        break;
    }

    const station_tile& tile = overview_of(line).tile(0);
    QCOMPARE(tile_label(tile, "activity"), activity);
    QCOMPARE(tile_label(tile, "counts"), counts);
    QCOMPARE(tile_label(tile, "contact"), contact);
    QCOMPARE(tile_label(tile, "verdict"), verdict);
    QCOMPARE(tile.shown().tile_tone, tile_tone);
    QCOMPARE(tile_label(tile, "title"), what == scenario::stopped
                                            ? QStringLiteral("Váha 1")
                                            : QStringLiteral("Váha 1 · Mouka"));
    QCOMPARE(line.text_of("LabelStav"), panel_state);
    QCOMPARE(line.text_of("Label37"), contact);
    const QColor red(200, 0, 0);
    QCOMPARE(line.control<QLabel>("Label37")->palette().color(QPalette::WindowText) == red,
             contact != QStringLiteral("Terminal komunikuje."));
    // The other station is not disturbed, whatever the selected one does.
    QCOMPARE(tile_label(overview_of(line).tile(1), "activity"), QStringLiteral("zastaveno"));
}

void overview_test::lost_adapter_is_said_on_the_panel_and_every_tile() {
    console_fixture line;
    line.add_scale(4, 1);
    line.add_scale(5, 2);
    fake_adapter adapter;
    line.set_program_setting(QStringLiteral("COM_Port"), QString::fromStdString(adapter.device()));
    line.start_quietly();
    line.click_scale_button(1);
    // The terminal answers first, so the text checked later can come only from losing the adapter.
    next_refresh(line);
    QCOMPARE(line.text_of("Label37"), QStringLiteral("Terminal komunikuje."));

    adapter.hang_up();
    // The loss may not be noticed at once, so each try runs the timer handler again before it
    // looks at the link.
    QTRY_VERIFY((line.supervisor().Timer1Timer(), !line.supervisor().link_running()));
    QCOMPARE(line.text_of("Label37"), QStringLiteral("Adaptér není připojen!!!"));
    // The second station is neither selected nor running, yet its tile must report the loss too.
    for (int i = 0; i < 2; ++i)
        QCOMPARE(tile_label(overview_of(line).tile(i), "contact"),
                 QStringLiteral("Adaptér není připojen!!!"));
}

void overview_test::out_of_range_packages_are_counted() {
    console_fixture line;
    line.add_scale(4, 1);
    line.add_product(QStringLiteral("Mouka"));
    line.add_worker(QStringLiteral("Jan"), QStringLiteral("Novák"));
    line.start_quietly();
    line.click_scale_button(1);
    line.start_session(reference);
    line.weigh(0);
    // Two packages too heavy (one of them read three times) and one too light.
    for (double reading : {700.0, 705.0, 698.0, 0.0, 650.0, 0.0, 300.0, 0.0, 520.0, 0.0})
        line.weigh(reading);
    // 700, 705 and 698 have no 0 between them and are one package, 650 is the second and 300 the
    // third. Only 520, a net of 500 g, enters the mean.
    QCOMPARE(line.text_of("LabelMimo"), QStringLiteral("3"));
    QCOMPARE(tile_label(overview_of(line).tile(0), "mean"),
             QStringLiteral("průměr 500,00g · mimo: 3"));
    // A session of its own counts from 0; a stopped station shows none.
    line.boxes().set_answer(box_answer::yes);
    // Stopping puts a question, hence the yes set just before; without it the session would go on.
    line.press_start_stop();
    QCOMPARE(line.text_of("LabelMimo"), QStringLiteral("0"));
    line.start_session(QStringLiteral("R-2"));
    QCOMPARE(line.text_of("LabelMimo"), QStringLiteral("0"));
}

void overview_test::a_station_that_wants_its_operator_stays_red_until_selected_data() {
    QTest::addColumn<bool>("sampling");
    QTest::addColumn<QList<double>>("packages"); // gross readings, each put on and taken off
    QTest::addColumn<bool>("red");
    const QList<double> refused(10, 700.0);
    QTest::newRow("ten packages refused one after another") << false << refused << true;
    QTest::newRow("nine refused, one taken, nine refused")
        << false << refused.mid(1) + QList<double>{520.0} + refused.mid(1) << false;
    // A net of 460 g under T2 = 470 g; the sample's weighings are not in the continuous
    // figures, so the rules for prepackages do not turn the tile red by themselves.
    QTest::newRow("a package under T2 while sampling") << true << QList<double>{480.0} << true;
    QTest::newRow("packages in range") << false << QList<double>{520.0, 510.0} << false;
}

void overview_test::a_station_that_wants_its_operator_stays_red_until_selected() {
    QFETCH(bool, sampling);
    QFETCH(QList<double>, packages);
    QFETCH(bool, red);
    console_fixture line;
    line.add_scale(4, 1);
    line.add_scale(5, 2);
    line.add_product(QStringLiteral("Mouka"));
    line.add_worker(QStringLiteral("Jan"), QStringLiteral("Novák"));
    fake_adapter adapter;
    line.set_program_setting(QStringLiteral("COM_Port"), QString::fromStdString(adapter.device()));
    line.start_quietly();
    line.click_scale_button(1);
    next_refresh(line); // the terminals answer
    line.start_session(reference);
    line.weigh(0);
    if (sampling)
        line.control<QRadioButton>("RadioButton2")->click();
    for (double gross : packages)
        weigh_packages(line, gross, 1);
    const station_tile& tile = overview_of(line).tile(0);
    QCOMPARE(tile.shown().tile_tone == tone::fault, red);
    // Another scale chosen: still red; the station chosen again: the operator has seen it.
    line.click_scale_button(2);
    QCOMPARE(tile.shown().tile_tone == tone::fault, red);
    line.click_scale_button(1);
    QCOMPARE(tile.shown().tile_tone, tone::normal);
}

void overview_test::a_tile_selects_its_scale_by_mouse_and_keyboard() {
    console_fixture line;
    // Scale numbers 11 to 13 differ from the tile indexes 0 to 2, so a mix-up of the two would
    // show.
    for (int scale = 1; scale <= 3; ++scale)
        line.add_scale(3 + scale, 10 + scale);
    auto& form = line.start_quietly();
    form.activateWindow();
    // Key presses and focusWidget depend on the window being active.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto& overview = overview_of(line);
    QCOMPARE(overview.tile_count(), 3);
    // No scale is selected at the start, and until one is, the panel stays hidden.
    QVERIFY(line.control<QGroupBox>("GroupBox1")->isHidden());

    // tile() gives a const reference, while mouseClick wants a widget it may change.
    QTest::mouseClick(const_cast<station_tile*>(&overview.tile(2)), Qt::LeftButton);
    QCOMPARE(line.selected_station(), 2);
    QCOMPARE(line.control<QGroupBox>("GroupBox1")->title(), QStringLiteral("Váha číslo: 13"));
    // The 3px in the style sheet marks the selected tile; the others must not have it.
    QVERIFY(overview.tile(2).styleSheet().contains(QStringLiteral("3px")));
    QVERIFY(!overview.tile(0).styleSheet().contains(QStringLiteral("3px")));

    // Alt+0 goes to the selected tile; the arrows move and Enter selects.
    QTest::keyClick(&form, Qt::Key_0, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), &overview.tile(2));
    // Two steps, from tile 2 to tile 0. They move the focus only; the selection changes with
    // Enter.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), &overview.tile(0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(line.selected_station(), 0);
    QCOMPARE(line.control<QGroupBox>("GroupBox1")->title(), QStringLiteral("Váha číslo: 11"));
}

void overview_test::a_full_line_makes_the_window_taller() {
    console_fixture small;
    for (int scale = 1; scale <= 7; ++scale)
        small.add_scale(scale, scale);
    // Seven scales fill one row, so this height is the measure for the second window.
    const int one_row = small.start_quietly().height();

    console_fixture full;
    for (int scale = 1; scale <= 14; ++scale)
        full.add_scale(scale, scale);
    auto& form = full.start_quietly();
    QCOMPARE(overview_of(full).tile_count(), 14);
    // The second row adds one tile height and the gap of 4 pixels between the rows.
    QCOMPARE(form.height(), one_row + station_tile::tile_height + 4);
    // The tiles stand in two rows of seven.
    QCOMPARE(overview_of(full).tile(7).y(),
             overview_of(full).tile(0).y() + station_tile::tile_height + 4);
}

} // namespace quilm::testing
