// SPDX-License-Identifier: GPL-3.0-or-later
// The trend graph of the main window, the database backup and the start-up.

#include "graph_backup_test.h"
#include "console_fixture.h"

#include "console/drop_down_combo.h"
#include "console/startup.h"
#include "graphs/trend_chart.h"
#include "graphs/trend_look.h"
#include "masterdata/products_window.h"
#include "masterdata/settings_window.h"
#include "masterdata/workers_window.h"
#include "protocols/protocol_window.h"
#include "translations/program_translations.h"
#include "widgets/number_edit.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <vector>

namespace quilm::testing {
namespace {

// The tests that use it each make a console of their own, so the same reference can be a stored
// session in one and a new one in another.
const QString reference = QStringLiteral("L-graf");

// The tests' figures rest on the product's default weights: a gross of 520 gives a net of 500. The
// 7 given with scale 1 comes back in the header the graph test stores, so the two change together.
void prepare_line(console_fixture& line) {
    line.add_scale(1, 7);
    line.add_product(QStringLiteral("Mouka"));
    line.add_worker(QStringLiteral("Jan"), QStringLiteral("Novák"));
}

trend_chart& graph(console_fixture& line) {
    return *line.control<trend_chart>("Graf_1");
}

// The folder is joined to the date as it stands, so it has to end with a slash.
QString backup_today(const QString& folder) {
    return folder + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".db");
}

} // namespace

// Qt Test runs this once before the tests. The expected texts with a decimal comma, such as
// 494,01, depend on this locale.
void graph_backup_test::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Czech));
}

// Follows one session through its states: stored rows read at START, a live weighing added, an
// acceptance weighing ignored, and STOP. The rows and their header go in before START, which makes
// it continue the session instead of opening a new one.
void graph_backup_test::graph_follows_stored_and_live_weighings() {
    console_fixture line;
    prepare_line(line);
    line.add_header(reference, 7, 1, 1, QStringLiteral("S-1"), 100);
    line.add_weighing(reference, 0, 0, 499, 500);
    line.add_weighing(reference, 0, 1, 470, 500); // acceptance weighings stay off the graph
    line.add_weighing(reference, 1, 0, 501, 499);
    line.start_window();
    line.click_scale_button(1);
    line.start_session(reference);

    // Edits 2 to 5 show the visible area as x from, x to, y from, y to. The weights come from the
    // lowest and highest net with 1 % to spare: 499 * 0.99 = 494.01 and 501 * 1.01 = 506.01. Had
    // the acceptance net of 470 counted, the lower border would be 465.30.
    QCOMPARE(line.text_of("PBNumEdit2"), QStringLiteral("0"));
    QCOMPARE(line.text_of("PBNumEdit3"), QStringLiteral("2"));
    QCOMPARE(line.text_of("PBNumEdit4"), QStringLiteral("494,01"));
    QCOMPARE(line.text_of("PBNumEdit5"), QStringLiteral("506,01"));
    const chart_area redrawn = graph(line).visible_area();
    QCOMPARE(redrawn.x_from, 0.0);
    QCOMPARE(redrawn.x_to, 2.0);
    QVERIFY(qFuzzyCompare(redrawn.y_from, 494.01));
    QVERIFY(qFuzzyCompare(redrawn.y_to, 506.01));
    QCOMPARE(graph(line).points(net_series), (std::vector<QPointF>{{0, 499}, {1, 501}}));
    QCOMPARE(graph(line).points(trend_series), (std::vector<QPointF>{{0, 500}, {1, 499}}));
    // The nominal weight needs just two points, one at each end of the visible width, so its line
    // ends at x 2 here and moves on with the next weighing.
    QCOMPARE(graph(line).points(qn_series), (std::vector<QPointF>{{0, 500}, {2, 500}}));
    QCOMPARE(graph(line).limit_lines(), lower_limit_marks(500, 15)); // T1 485, T2 470

    line.weigh(0);
    line.weigh(520); // net 500, the third continuous weighing
    QCOMPARE(line.text_of("PBNumEdit3"), QStringLiteral("3"));
    // A live weighing widens the present range by a further 1 % on both sides, though 500 already
    // lies inside it: 494.01 * 0.99 = 489.0699 and 506.01 * 1.01 = 511.0701, which the edits show
    // with two decimals.
    QCOMPARE(line.text_of("PBNumEdit4"), QStringLiteral("489,07"));
    QCOMPARE(line.text_of("PBNumEdit5"), QStringLiteral("511,07"));
    const chart_area extended = graph(line).visible_area();
    QCOMPARE(extended.x_to, 3.0);
    QVERIFY(qFuzzyCompare(extended.y_from, 494.01 * 0.99));
    // The live point stands at the new count, 3, while the two stored ones were numbered from 0; x
    // 2 therefore has no point.
    QCOMPARE(graph(line).points(net_series).back(), QPointF(3, 500));
    QCOMPARE(graph(line).points(qn_series).back(), QPointF(3, 500));

    // An acceptance weighing leaves the graph as it is.
    line.stations()[0].weigh_type = 1;
    line.weigh(0);
    line.weigh(530);
    // The gross of 530 is a net of 510, which would have been a fourth point.
    QCOMPARE(graph(line).points(net_series).size(), std::size_t(3));

    // Stopping empties the graph and leaves the range edits.
    line.press_start_stop();
    QVERIFY(graph(line).points(net_series).empty());
    QVERIFY(graph(line).limit_lines().empty());
    QCOMPARE(line.text_of("PBNumEdit4"), QStringLiteral("489,07"));
}

// No header is stored for the reference, so the count starts at 0 and the range comes from the
// nominal weight alone: 500 less and plus 1 % is 495 to 505.
void graph_backup_test::graph_of_a_new_reference() {
    console_fixture line;
    prepare_line(line);
    line.start_window();
    line.click_scale_button(1);
    line.start_session(reference);
    QCOMPARE(line.text_of("PBNumEdit3"), QStringLiteral("0"));
    QCOMPARE(line.text_of("PBNumEdit4"), QStringLiteral("495,00"));
    QCOMPARE(line.text_of("PBNumEdit5"), QStringLiteral("505,00"));
    // No weighing yet: the graph leaves room for the first and shows the session's weights.
    const chart_area empty = graph(line).visible_area();
    QCOMPARE(empty.x_to, 1.0);
    QVERIFY(qFuzzyCompare(empty.y_from, 495.0));
    QVERIFY(qFuzzyCompare(empty.y_to, 505.0));

    line.weigh(0);
    line.weigh(521);
    const chart_area first = graph(line).visible_area();
    QCOMPARE(first.x_to, 1.0);
    // The net is 501, yet the borders come from the range shown before, widened once more: 495 *
    // 0.99 = 490.05 and 505 * 1.01 = 510.05.
    QVERIFY(qFuzzyCompare(first.y_from, 500 * 0.99 * 0.99));
    QVERIFY(qFuzzyCompare(first.y_to, 500 * 1.01 * 1.01));
}

// The two products weigh so differently that the limits of one scale cannot hold the graph of the
// other. A graph left over from the scale selected before therefore fails the check.
void graph_backup_test::graph_and_buttons_follow_the_selection() {
    console_fixture line;
    line.add_scale(1, 1);
    line.add_scale(2, 2);
    line.add_product(QStringLiteral("Mouka 1 kg"), 1000, 20, 15);
    line.add_product(QStringLiteral("Koření 125 g"), 125, 5, 4.5);
    line.add_worker(QStringLiteral("Jan"), QStringLiteral("Novák"));
    line.start_window();
    struct session {
        int scale;
        QString product;
        double gross;
    };
    // Neither session is stopped, so both are running when the selection starts to move. Each has
    // its own reference, G1 or G2, and one package: 1024 less 20 is 1004 g, 131 less 5 is 126 g.
    for (const session& s : {session{1, QStringLiteral("Mouka 1 kg"), 1024},
                             session{2, QStringLiteral("Koření 125 g"), 131}}) {
        line.click_scale_button(s.scale);
        line.fill_inputs(0, s.product, QStringLiteral("Novák"), QStringLiteral("G%1").arg(s.scale),
                         QStringLiteral("S-1"), 100);
        line.press_start_stop();
        line.weigh(0);
        line.weigh(s.gross);
    }
    const auto button = [&](int scale) {
        return line.control<QToolButton>(QStringLiteral("Vaha%1").arg(scale).toLatin1());
    };
    // How the selection moves | the scale then selected | its weights lie between
    struct move {
        std::function<void()> select;
        int scale;
        double low, high;
    };
    // Scale 2 is still selected after the loop above, so the first move is a real change, as are
    // those that follow. Click and Alt key are both tried in both directions.
    const std::vector<move> moves{
        {[&] { button(1)->click(); }, 1, 950, 1050},
        {[&] { QTest::keyClick(&line.form(), Qt::Key_2, Qt::AltModifier); }, 2, 110, 140},
        {[&] { QTest::keyClick(&line.form(), Qt::Key_1, Qt::AltModifier); }, 1, 950, 1050},
        {[&] { button(2)->click(); }, 2, 110, 140},
    };
    for (const move& m : moves) {
        m.select();
        // At once, before the stored weighings are read, and after.
        for (int read = 0; read < 2; ++read) {
            const chart_area shown = graph(line).visible_area();
            QVERIFY2(shown.y_from > m.low && shown.y_to < m.high,
                     qPrintable(QStringLiteral("scale %1: %2..%3 g")
                                    .arg(m.scale)
                                    .arg(shown.y_from)
                                    .arg(shown.y_to)));
            // Waiting at the end of the turn lets the first check see the graph before the wait,
            // and leaves no reading pending when the next move begins.
            line.wait_for_reads();
        }
        for (int scale : {1, 2})
            QCOMPARE(button(scale)->isChecked(), scale == m.scale);
    }
}

// Button2 takes over the four edits together. The weights reach the graph as whole grams, so
// 494.01 and 506.01 become 494 and 506.
void graph_backup_test::range_edits_move_the_graph() {
    console_fixture line;
    prepare_line(line);
    line.start_window();
    line.click_scale_button(1);
    line.start_session(reference);
    line.control<number_edit>("PBNumEdit2")->set_value(1);
    line.control<number_edit>("PBNumEdit3")->set_value(8);
    line.control<number_edit>("PBNumEdit4")->set_value(494.01);
    line.control<number_edit>("PBNumEdit5")->set_value(506.01);
    line.control<QPushButton>("Button2")->click();
    QCOMPARE(graph(line).visible_area(), (chart_area{1, 8, 494, 506}));

    // From 1 to 1 is a range without width; the graph keeps the area it had.
    line.control<number_edit>("PBNumEdit3")->set_value(1);
    line.control<QPushButton>("Button2")->click();
    QCOMPARE(graph(line).visible_area(), (chart_area{1, 8, 494, 506}));
}

void graph_backup_test::backup_refused_while_weighing() {
    console_fixture line;
    prepare_line(line);
    const QString folder = line.path(QStringLiteral("zaloha/"));
    // The folder has to exist: a backup into a missing folder fails anyway, and the check for an
    // empty folder would then prove nothing about the refusal.
    QDir().mkpath(folder);
    line.set_program_setting(QStringLiteral("Cesta_ulozeni_zalohy_DB"), folder);
    line.start_window();
    line.click_scale_button(1);
    line.start_session(reference);
    line.boxes().clear();

    line.form().Zlohadatabze1Click();
    // The question comes first and is answered with yes; the running session is reported only
    // after that.
    QCOMPARE(line.boxes().boxes().size(), std::size_t(2));
    QCOMPARE(line.boxes().boxes()[0].text,
             QStringLiteral("Opravdu chcete provést zálohu databáze?"));
    QCOMPARE(line.boxes().boxes()[1].text,
             QStringLiteral("Zálohu databáze nelze provést. Je zapnuto vážení !!!"));
    QVERIFY(QDir(folder).isEmpty());
}

void graph_backup_test::backup_written_when_stopped() {
    console_fixture line;
    prepare_line(line);
    const QString folder = line.path(QStringLiteral("zaloha/"));
    QDir().mkpath(folder);
    // Named relative to the working folder; the operator is told the backup's full path.
    line.set_program_setting(QStringLiteral("Cesta_ulozeni_zalohy_DB"), QStringLiteral("zaloha/"));
    line.start_window();

    // The answer stays in force until it is set again, so the yes below is needed for the backups
    // that follow.
    line.boxes().set_answer(box_answer::no);
    line.form().Zlohadatabze1Click();
    QVERIFY(QDir(folder).isEmpty());

    line.boxes().set_answer(box_answer::yes);
    // Drops the question that was answered with no, so that the two boxes counted are this
    // backup's question and its report.
    line.boxes().clear();
    line.form().Zlohadatabze1Click();
    const QString copy = backup_today(folder);
    QVERIFY(QFileInfo::exists(copy));
    QCOMPARE(line.boxes().boxes().size(), std::size_t(2));
    QVERIFY(line.boxes().boxes()[1].text.contains(copy));
    // The second backup of the day replaces the first.
    line.form().Zlohadatabze1Click();
    // The file name holds the date and no time, so both backups of a day share one name.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
}

// The folder chybi is not created, which is what makes the backup fail. Only the opening sentence
// is compared, leaving the rest of the message free.
void graph_backup_test::backup_failure_is_reported() {
    console_fixture line;
    prepare_line(line);
    line.set_program_setting(QStringLiteral("Cesta_ulozeni_zalohy_DB"),
                             line.path(QStringLiteral("chybi/")));
    line.start_window();
    line.boxes().clear();
    line.form().Zlohadatabze1Click();
    QCOMPARE(line.boxes().boxes().size(), std::size_t(2));
    QVERIFY(line.boxes().boxes()[1].text.startsWith(
        QStringLiteral("Zálohu databáze se nepodařilo vytvořit.")));
}

void graph_backup_test::program_number_selects_the_scales() {
    console_fixture line;
    prepare_line(line);
    line.start_window();
    QCOMPARE(line.settings().program_number, 1);
    QCOMPARE(line.stations().size(), std::size_t{1});
    // isVisibleTo tells whether the button would show along with its form, whatever the state of
    // the form itself.
    QVERIFY(line.control<QToolButton>("Vaha1")->isVisibleTo(&line.form()));
    QVERIFY(!line.control<QToolButton>("Vaha2")->isVisibleTo(&line.form()));
}

void graph_backup_test::standard_buttons_read_czech() {
    // The translations go in before the box is made, because it fetches the button texts when the
    // buttons are added.
    QVERIFY(install_program_translations(*QCoreApplication::instance(), QLocale(QLocale::Czech)));
    QMessageBox box(QMessageBox::Question, QStringLiteral("Otázka"), QStringLiteral("Text"),
                    QMessageBox::Yes | QMessageBox::No);
    // The text may carry an ampersand marking the shortcut key, which is removed before comparing.
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Ano"));
    QCOMPARE(box.button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("Ne"));
}

void graph_backup_test::pickers_list_the_database() {
    console_fixture line;
    prepare_line(line);
    // Added out of order on purpose of the check below; Mouka from prepare_line is the fifth
    // product.
    for (const char* name : {"Čaj", "Chléb", "Hrách", "Cukr"})
        line.add_product(QString::fromUtf8(name));
    line.add_worker(QStringLiteral("Petr"), QStringLiteral("Novák"));
    line.start_window();
    line.click_scale_button(1);
    auto* products = line.control<drop_down_combo>("ComboBox2");
    // Text already typed must neither narrow the list nor be lost when the list is filled.
    products->setEditText(QStringLiteral("Cu"));
    line.form().ComboBox2DropDown();
    QStringList listed;
    for (int i = 0; i < products->count(); ++i)
        listed << products->itemText(i);
    // In Czech order: Č follows C, Ch follows H.
    QCOMPARE(listed,
             (QStringList{QStringLiteral("Cukr"), QStringLiteral("Čaj"), QStringLiteral("Hrách"),
                          QStringLiteral("Chléb"), QStringLiteral("Mouka")}));
    QCOMPARE(products->currentText(), QStringLiteral("Cu"));
    auto* workers = line.control<drop_down_combo>("ComboBox3");
    line.form().ComboBox3DropDown();
    // Jan and Petr share a surname, and both must be listed rather than merged into one entry.
    QCOMPARE(workers->count(), 2);
    QCOMPARE(workers->itemText(1), QStringLiteral("Novák"));

    line.form().Button1Click();
    // Polls for the text, so it may arrive after the click has returned.
    QTRY_COMPARE(line.text_of("Edit1"), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
}

void graph_backup_test::menu_shows_the_other_windows() {
    console_fixture line;
    prepare_line(line);
    TForm1& form = line.start_window();
    Tvyrobky products(line.data());
    TVahy_nastaveni settings(line.data());
    TProtokol protocols(line.data());
    Tpracovnici workers(line.data());
    form.set_other_windows({&products, &settings, &protocols, &workers});
    const std::vector<std::pair<const char*, QWidget*>> commands{{"Vrobky1", &products},
                                                                 {"Vrobnlinky1", &settings},
                                                                 {"vorbaprotokolu1", &protocols},
                                                                 {"Pracovnci1", &workers}};
    for (const auto& [command, window] : commands) {
        // Checked just before the command, so a window opened by one of the earlier commands would
        // be noticed.
        QVERIFY(!window->isVisible());
        line.control<QAction>(command)->trigger();
        QVERIFY2(window->isVisible(), command);
    }
    // The form is given plain pointers to windows on this function's stack. They are destroyed
    // before the console, which was made first, so the form has to let go of them here.
    form.set_other_windows({});
}

} // namespace quilm::testing
