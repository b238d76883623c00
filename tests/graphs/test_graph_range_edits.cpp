// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/graph_range_edits.h"
#include "widgets/number_edit.h"

#include "chart_area_text.h"

#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QPushButton>
#include <QTest>

using namespace quilm;

// Checks a row of four edits holding chart bounds, by showing an area or typing texts and then
// comparing two readings: shown_area() keeps the displayed decimals, while chosen_area() cuts the
// weight bounds to whole numbers. A last test walks the layout to check the order of the widgets.
// Each _data slot fills the table for the test of the same name; columns are looked up by name and
// type, so both sides must agree. The metatype declarations let areas and orders be stored in
// those columns.
Q_DECLARE_METATYPE(quilm::chart_area)
Q_DECLARE_METATYPE(quilm::graph_range_order)

namespace {

// These become the widgets' object names, by which the helpers below find the edits.
const graph_range_names names{.x_from = QStringLiteral("x_from"),
                              .x_to = QStringLiteral("x_to"),
                              .y_from = QStringLiteral("y_from"),
                              .y_to = QStringLiteral("y_to"),
                              .apply = QStringLiteral("apply")};

number_edit* edit(const graph_range_edits& row, const QString& name) {
    auto* found = row.findChild<number_edit*>(name);
    // qFatal ends the whole test program, so callers may use the result without checking for null.
    if (!found)
        qFatal("no range edit %s", qPrintable(name));
    return found;
}

QStringList texts(const graph_range_edits& row) {
    QStringList shown;
    // The order is fixed as X then Y, however the row is laid out, to match the text lists in the
    // test data.
    for (const QString& name : {names.x_from, names.x_to, names.y_from, names.y_to})
        shown << edit(row, name)->text();
    return shown;
}

} // namespace

class test_graph_range_edits : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void shown_area_is_read_back_data();
    void shown_area_is_read_back();
    void typed_bounds_data();
    void typed_bounds();
    void row_follows_the_setup_data();
    void row_follows_the_setup();
};

void test_graph_range_edits::initTestCase() {
    // The expected texts and the typed ones use a decimal comma, so the locale is set once before
    // any row is built.
    QLocale::setDefault(QLocale(QLocale::Czech));
}

void test_graph_range_edits::shown_area_is_read_back_data() {
    QTest::addColumn<chart_area>("area");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<chart_area>("shown");
    QTest::addColumn<chart_area>("chosen");
    QTest::newRow("redraw of 499 and 501 g around Qn 500 g")
        << chart_area{0, 2, 494.01, 506.01} << QStringList{"0", "2", "494,01", "506,01"}
        << chart_area{0, 2, 494.01, 506.01} << chart_area{0, 2, 494, 506};
    // 489.0699 is displayed as 489,07 and read back from that text, so the shown bound is 489.07
    // and the digits beyond two decimals are gone.
    QTest::newRow("weights pass through their two-decimal display")
        << chart_area{0, 3, 489.0699, 511.0701} << QStringList{"0", "3", "489,07", "511,07"}
        << chart_area{0, 3, 489.07, 511.07} << chart_area{0, 3, 489, 511};
    QTest::newRow("thousands without digit groups")
        << chart_area{0, 12000, 4950, 5050.5} << QStringList{"0", "12000", "4950,00", "5050,50"}
        << chart_area{0, 12000, 4950, 5050.5} << chart_area{0, 12000, 4950, 5050};
    // Rounding down would give -4 and -1; cutting towards zero turns -3.99 into -3 and -0.5 into
    // 0.
    QTest::newRow("negative bounds cut towards zero")
        << chart_area{-5, 10, -3.99, -0.5} << QStringList{"-5", "10", "-3,99", "-0,50"}
        << chart_area{-5, 10, -3.99, -0.5} << chart_area{-5, 10, -3, 0};
}

void test_graph_range_edits::shown_area_is_read_back() {
    QFETCH(chart_area, area);
    graph_range_edits row({.names = names});
    row.show_area(area);
    QTEST(texts(row), "texts");
    QTEST(row.shown_area(), "shown");
    QTEST(row.chosen_area(), "chosen");
}

void test_graph_range_edits::typed_bounds_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<chart_area>("shown");
    QTest::addColumn<chart_area>("chosen");
    QTest::newRow("whole numbers") << QStringList{"1", "8", "494", "506"}
                                   << chart_area{1, 8, 494, 506} << chart_area{1, 8, 494, 506};
    QTest::newRow("weights with a fraction")
        << QStringList{"1", "8", "494,5", "506,99"} << chart_area{1, 8, 494.5, 506.99}
        << chart_area{1, 8, 494, 506};
    QTest::newRow("surrounding spaces")
        << QStringList{" 2 ", "9 ", " 495,25", "505 "} << chart_area{2, 9, 495.25, 505}
        << chart_area{2, 9, 495, 505};
    QTest::newRow("emptied edits count as 0")
        << QStringList{"", "", "", ""} << chart_area{} << chart_area{};
    // Each bound is parsed on its own: "494.5" is unreadable in the Czech locale and gives 0,
    // while "506,5" beside it still gives 506.5 and is cut to 506.
    QTest::newRow("a point instead of the decimal comma counts as 0")
        << QStringList{"0", "5", "494.5", "506,5"} << chart_area{0, 5, 0, 506.5}
        << chart_area{0, 5, 0, 506};
}

void test_graph_range_edits::typed_bounds() {
    QFETCH(QStringList, typed);
    graph_range_edits row({.names = names});
    // Distinct non-zero bounds are shown first, so a 0 read later must come from the typed text
    // and not from an edit left at its initial value.
    row.show_area({3, 4, 5, 6});
    const QStringList order{names.x_from, names.x_to, names.y_from, names.y_to};
    // The typed texts follow the order of this list, X bounds before Y bounds.
    for (int i = 0; i < order.size(); ++i)
        edit(row, order[i])->setText(typed[i]);
    QTEST(row.shown_area(), "shown");
    QTEST(row.chosen_area(), "chosen");
}

void test_graph_range_edits::row_follows_the_setup_data() {
    QTest::addColumn<graph_range_order>("order");
    QTest::addColumn<int>("apply_width");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("edit_names");
    QTest::newRow("weights first, narrow OK")
        << graph_range_order::y_first << 50 << QStringList{"Y OD:", "Y DO:", "X OD:", "X DO:"}
        << QStringList{"y_from", "y_to", "x_from", "x_to"};
    QTest::newRow("weighing numbers first, natural OK")
        << graph_range_order::x_first << 0 << QStringList{"X OD:", "X DO:", "Y OD:", "Y DO:"}
        << QStringList{"x_from", "x_to", "y_from", "y_to"};
}

void test_graph_range_edits::row_follows_the_setup() {
    QFETCH(graph_range_order, order);
    QFETCH(int, apply_width);
    // An apply_width of 0 asks for the button's natural width, as the check of its maximum width
    // below shows.
    graph_range_edits row({.names = names, .order = order, .apply_width = apply_width});

    // Each caption stands right before its edit, and "OK" ends the row.
    QStringList captions;
    QStringList edit_names;
    QWidget* last = nullptr;
    for (int i = 0; i < row.layout()->count(); ++i) {
        QWidget* widget = row.layout()->itemAt(i)->widget();
        // Layout items such as spacers have no widget. They are skipped without touching `last`,
        // so a gap between a caption and its edit does not matter.
        if (!widget)
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget))
            captions << label->text();
        if (auto* number = qobject_cast<number_edit*>(widget)) {
            // `last` is still null at the first widget, and qobject_cast passes null through, so
            // an edit with no caption before it fails here too.
            QVERIFY(qobject_cast<QLabel*>(last));
            QCOMPARE(number->alignment(), Qt::AlignRight | Qt::AlignVCenter);
            edit_names << number->objectName();
        }
        last = widget;
    }
    QTEST(captions, "captions");
    QTEST(edit_names, "edit_names");
    // After the loop `last` is the final widget of the row, which must be the button.
    QCOMPARE(last, row.apply_button());
    QCOMPARE(row.apply_button()->objectName(), names.apply);
    QCOMPARE(row.apply_button()->text(), QStringLiteral("OK"));
    // QWIDGETSIZE_MAX is Qt's default maximum, so this branch proves that no limit was set on the
    // button.
    if (apply_width > 0)
        QCOMPARE(row.apply_button()->maximumWidth(), apply_width);
    else
        QCOMPARE(row.apply_button()->maximumWidth(), QWIDGETSIZE_MAX);
    // The accessors must return the X edits in both orders, also when the Y edits come first in
    // the row.
    QCOMPARE(row.x_from_edit()->objectName(), names.x_from);
    QCOMPARE(row.x_to_edit()->objectName(), names.x_to);
}

QTEST_MAIN(test_graph_range_edits)
#include "test_graph_range_edits.moc"
