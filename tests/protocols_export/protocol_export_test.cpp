// SPDX-License-Identifier: GPL-3.0-or-later
// Protocols of evaluated sessions, written from the shipped template and read back by openpyxl.

#include "../stations/lower_limit_cases.h"
#include "core/formats.h"
#include "protocols/acceptance_evaluation.h"
#include "protocols/file_name.h"
#include "protocols/protocol_export.h"
#include "protocols/protocol_export_template.h"
#include "protocols/weighing_statistics.h"
#include "stations/acceptance_plan.h"
#include "workbook_reader.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace quilm {
namespace {

using test::cell;

// Builds a solid white PNG of the given pixel size in memory. QImage leaves its pixels
// uninitialised, so the fill makes the content defined. The buffer writes straight into the
// returned byte array, so no temporary file is needed. The tests later compare only the pixel size
// stored in the workbook, which is why the picture can be blank.
QByteArray png_of_size(QSize size) {
    QByteArray png;
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Turns a clock time into the day-based number the weighings carry. The date is fixed at 11 March
// 2024, so at(8, 5) is the time that cell H13 must show as "11.03.24 8:05:00". Changing the date
// here changes the expected H13 and H14 as well.
double at(int hour, int minute, int second = 0) {
    return days_from_date_time(QDateTime(QDate(2024, 3, 11), QTime(hour, minute, second)));
}

// The session of every scenario: plan 1 (30 + 30 packages, c1 1, r1 3, r2 5, k 0.503), three
// continuous weighings, then the acceptance samples.
struct sample_weighings {
    // A count of 0 stands for a sample that was not weighed: no row is added for it. The plan asks
    // for 30, so 29 serves as the wrong count.
    int taken = 30;
    int defects = 0;           // weighed at 480 g, below 500 - 15
    double conforming = 500.0; // the weight of the others
};

// Builds one finished session in the order the evaluation needs: session data, acceptance plan,
// weighing rows, statistics, verdict. Only the two samples differ between callers, so the values
// in session_cells hold for each scenario. The limit for a single package follows from qn and pzo:
// 500 - 15 = 485 g.
protocol_evaluation evaluated_session(const sample_weighings& first,
                                      const sample_weighings& second) {
    protocol_evaluation evaluation;
    // A reference into the result, so the fields set through it are already in place when the
    // statistics and the acceptance are computed below.
    vaha& s = evaluation.evaluated_session;
    s.product_name = QStringLiteral("Mouka hladká 1 kg");
    s.ean_code = QStringLiteral("8590001000011");
    s.reference = QStringLiteral("A17");
    s.qn = 500;
    s.tare = 12.5;
    s.pzo = 15;
    s.batch = QStringLiteral("S-01");
    s.batch_size = 1200;
    s.worker_first_name = QStringLiteral("Jana");
    s.worker_surname = QStringLiteral("Nováková");
    s.shift = 2;
    s.scale_number = 4;
    s.description = QStringLiteral("Linka 2");
    s.max_hourly_output = 300;
    s.acceptance_lot = 300;
    set_acceptance_plan(s);

    // These three rows alone determine the continuous part of the protocol. Their mean is (500 +
    // 501 + 484) / 3 = 495 g, which is 5 g below nominal, and 484 g is the one package under 485
    // g. From 8:05:00 to 8:10:15 gives the total time 0:05:15, and the regulations +1 and -1 each
    // show up once in H12.
    weighing_rows rows = {
        {.type = type_continuous, .net = 500, .time = at(8, 5), .regulation = 1},
        {.type = type_continuous, .net = 501, .time = at(8, 6, 30), .regulation = 0},
        {.type = type_continuous, .net = 484, .time = at(8, 10, 15), .regulation = -1},
    };
    // Appends one sample, its defective packages first. With defects = 2 and 30 taken, rows 0 and
    // 1 weigh 480 g and the other 28 get the conforming weight. All samples are timed at 9:00,
    // later than the last continuous weighing, yet H6 stays 3 and H14 stays 8:10:15: sample rows
    // must not leak into the continuous statistics.
    const auto add_sample = [&](std::int32_t type, const sample_weighings& sample) {
        for (int i = 0; i < sample.taken; ++i)
            rows.push_back({.type = type,
                            .net = i < sample.defects ? 480.0 : sample.conforming,
                            .time = at(9, 0)});
    };
    add_sample(type_first_sample, first);
    add_sample(type_second_sample, second);
    // Both calls fill the same evaluation from the same rows. The rows are local and end with this
    // function, so whatever the export needs has to be in the evaluation by then.
    compute_weighing_statistics(evaluation, rows);
    evaluate_acceptance(evaluation, rows);
    return evaluation;
}

// Cells written into every protocol, with their values for the session above.
const std::map<QString, QJsonValue> session_cells = {
    {QStringLiteral("A3"), QStringLiteral("Mouka hladká 1 kg")},
    {QStringLiteral("B6"), QStringLiteral("8590001000011")},
    {QStringLiteral("B7"), QStringLiteral("500g")},
    {QStringLiteral("B8"), QStringLiteral("12,5g")},
    {QStringLiteral("B9"), QStringLiteral("15g")},
    {QStringLiteral("B10"), QStringLiteral("A17")},
    {QStringLiteral("B11"), QStringLiteral("S-01")},
    {QStringLiteral("B12"), 1200},
    {QStringLiteral("B13"), QStringLiteral("Nováková  Jana")},
    {QStringLiteral("B14"), 2},
    {QStringLiteral("B15"), QStringLiteral("Linka 2")},
    {QStringLiteral("D19"), 300},
    {QStringLiteral("H6"), 3},
    {QStringLiteral("H7"), QStringLiteral("495,00g")},
    {QStringLiteral("H8"), QStringLiteral("-5,00g")},
    {QStringLiteral("H9"), 1},
    {QStringLiteral("H10"), QStringLiteral("484,00g")},
    {QStringLiteral("H11"), QStringLiteral("501,00g")},
    {QStringLiteral("H12"), QStringLiteral("+1       -1")},
    {QStringLiteral("H13"), QStringLiteral("11.03.24 8:05:00")},
    {QStringLiteral("H14"), QStringLiteral("11.03.24 8:10:15")},
    {QStringLiteral("H15"), QStringLiteral("0:05:15")},
    // The rules for prepackages on 500, 501 and 484 g: mean 495 g, squared deviations 25 + 36
    // + 121 = 182, s = sqrt(182 / 2) = 9.54 g; 484 g is one of three under T1 = 485 g, none is
    // under T2 = 470 g; Cpk = (495 - 485) / (3 * 9.539) = 0.35. Three packages are too few.
    {QStringLiteral("H28"), 0},
    {QStringLiteral("H29"), QStringLiteral("9,54g")},
    {QStringLiteral("H30"), QStringLiteral("33,33 %")},
    {QStringLiteral("H31"), QStringLiteral("0,35")},
    {QStringLiteral("H32"), QStringLiteral("nelze posoudit")},
    {QStringLiteral("G33"), QStringLiteral("méně než 30 balení")},
};

// The cells of the acceptance part; a scenario names those it expects written.
const QString acceptance_cells[] = {
    QStringLiteral("C22"), QStringLiteral("C23"), QStringLiteral("C24"), QStringLiteral("C25"),
    QStringLiteral("H22"), QStringLiteral("H23"), QStringLiteral("H24"), QStringLiteral("H25"),
    QStringLiteral("C27"), QStringLiteral("C28"), QStringLiteral("C29"), QStringLiteral("C30"),
    QStringLiteral("C32"), QStringLiteral("C33")};

// One session and what its protocol must show. The number of defects picks the branch of the plan:
// up to c1 = 1 the first sample is accepted, from r1 = 3 it is rejected, and 2 lies between and
// calls for the second sample. There the defects of both samples add up: 2 + 2 = 4 is below r2 = 5
// and accepted, 2 + 3 = 5 is rejected.
struct scenario {
    const char* name;
    sample_weighings first;
    // No second sample unless a scenario gives one. Without this the member would take the default
    // of 30 packages.
    sample_weighings second{.taken = 0};
    std::map<QString, QJsonValue> acceptance{}; // every other acceptance cell stays empty
    // When false, the acceptance cells are expected to stay as in the template, even for a session
    // that would be accepted.
    bool nondestructive = true;
    // Governs both pictures, the graph and the histogram.
    bool with_graph = true;
    // Runs after the evaluation and before the export request is made, to reach a state that is
    // hard to hit with plain weights. Empty for scenarios that need no change, so it has to be
    // tested before the call.
    std::function<void(protocol_evaluation&)> adjust = {};
};

// Taken and required packages of a sample, with two spaces on each side of the "z". The comparison
// is exact, so the spacing counts.
const QString full = QStringLiteral("30  z  30");
const QString yes = QStringLiteral("ANO");
const QString no = QStringLiteral("NE");

// With one package of 480 g among 29 of 500 g the mean is 14980 / 30 = 499.33 g, s = sqrt(386.67 /
// 29) = 3.65 g and the mean limit 500 - 0.503 * 3.65 = 498.16 g. With two defects in each sample
// the expected s is sqrt(746.67 / 29) = 5.07 g, the figure for 30 packages; all 60 together would
// give 5.03 g. Setting the mean equal to its limit checks that equality still passes. At 490 g the
// packages are above 485 g, so the counts pass, but the mean of 489.33 g fails against 498.72 g.
const scenario scenarios[] = {
    {.name = "accepted on the first sample",
     .first = {.defects = 1},
     .acceptance = {{QStringLiteral("C22"), full},
                    {QStringLiteral("C23"), 1},
                    {QStringLiteral("C24"), 3},
                    {QStringLiteral("C25"), yes},
                    {QStringLiteral("C27"), QStringLiteral("3,65g")},
                    {QStringLiteral("C28"), QStringLiteral("498,16g")},
                    {QStringLiteral("C29"), QStringLiteral("499,33g")},
                    {QStringLiteral("C30"), yes},
                    {QStringLiteral("C32"), yes}}},
    {.name = "sample mean exactly at the limit",
     .first = {.defects = 1},
     .acceptance = {{QStringLiteral("C22"), full},
                    {QStringLiteral("C23"), 1},
                    {QStringLiteral("C24"), 3},
                    {QStringLiteral("C25"), yes},
                    {QStringLiteral("C27"), QStringLiteral("3,65g")},
                    {QStringLiteral("C28"), QStringLiteral("498,16g")},
                    {QStringLiteral("C29"), QStringLiteral("498,16g")},
                    {QStringLiteral("C30"), yes},
                    {QStringLiteral("C32"), yes}},
     .adjust = [](protocol_evaluation& e) { e.results.sample_mean = e.results.mean_limit; }},
    {.name = "accepted on the second sample",
     .first = {.defects = 2},
     .second = {.defects = 2},
     .acceptance = {{QStringLiteral("C22"), full},
                    {QStringLiteral("C23"), 2},
                    {QStringLiteral("C24"), 3},
                    {QStringLiteral("C25"), yes},
                    {QStringLiteral("H22"), full},
                    {QStringLiteral("H23"), 2},
                    {QStringLiteral("H24"), 5},
                    {QStringLiteral("H25"), yes},
                    {QStringLiteral("C27"), QStringLiteral("5,07g")},
                    {QStringLiteral("C28"), QStringLiteral("497,45g")},
                    {QStringLiteral("C29"), QStringLiteral("498,67g")},
                    {QStringLiteral("C30"), yes},
                    {QStringLiteral("C32"), yes}}},
    {.name = "accepted on the second sample, mean criterion not met",
     .first = {.defects = 2, .conforming = 490},
     .second = {.defects = 2, .conforming = 490},
     .acceptance = {{QStringLiteral("C22"), full},
                    {QStringLiteral("C23"), 2},
                    {QStringLiteral("C24"), 3},
                    {QStringLiteral("C25"), yes},
                    {QStringLiteral("C27"), QStringLiteral("2,54g")},
                    {QStringLiteral("C28"), QStringLiteral("498,72g")},
                    {QStringLiteral("C29"), QStringLiteral("489,33g")},
                    {QStringLiteral("C30"), no},
                    {QStringLiteral("C32"), no},
                    {QStringLiteral("C33"),
                     QStringLiteral("Podmínka přejímky X >= Qn - 0,503s   není splněna !!!")}}},
    {.name = "rejected on the first sample",
     .first = {.defects = 3},
     .acceptance = {{QStringLiteral("C22"), full},
                    {QStringLiteral("C23"), 3},
                    {QStringLiteral("C24"), 3},
                    {QStringLiteral("C25"), no},
                    {QStringLiteral("C32"), no},
                    {QStringLiteral("C33"), first_sample_rejected_text()}}},
    {.name = "rejected on the second sample",
     .first = {.defects = 2},
     .second = {.defects = 3},
     .acceptance = {{QStringLiteral("H22"), full},
                    {QStringLiteral("H23"), 3},
                    {QStringLiteral("H24"), 5},
                    {QStringLiteral("H25"), no},
                    {QStringLiteral("C32"), no},
                    {QStringLiteral("C33"), second_sample_rejected_text()}}},
    // Nothing of the plan is reached, but the protocol says why it ends NOK.
    {.name = "wrong number of first-sample weighings",
     .first = {.taken = 29},
     .acceptance = {{QStringLiteral("C32"), no},
                    {QStringLiteral("C33"), first_sample_wrong_count_text()}}},
    {.name = "operative statistics", .first = {.defects = 1}, .nondestructive = false},
    {.name = "without the graph",
     .first = {.defects = 1},
     .acceptance = {{QStringLiteral("C22"), full},
                    {QStringLiteral("C23"), 1},
                    {QStringLiteral("C24"), 3},
                    {QStringLiteral("C25"), yes},
                    {QStringLiteral("C27"), QStringLiteral("3,65g")},
                    {QStringLiteral("C28"), QStringLiteral("498,16g")},
                    {QStringLiteral("C29"), QStringLiteral("499,33g")},
                    {QStringLiteral("C30"), yes},
                    {QStringLiteral("C32"), yes}},
     .with_graph = false},
};

// Gives each test its own temporary tree with a template folder and an output folder, laid out
// like the two paths an export request takes. googletest creates a new fixture object per test, so
// no protocol or altered template carries over to the next one.
class protocol_export_test : public testing::Test {
protected:
    // A failed assertion here is fatal and googletest then skips the test body, so no test runs
    // against a missing folder. The template is installed last because its folder has to exist
    // first.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("XLS_INI")));
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("protokoly")));
        install_protocol_template(ini_folder());
    }
    // The trailing slash matters in both paths: file names are appended by plain concatenation,
    // here and in protocol_file_path.
    QString ini_folder() const { return dir_.filePath(QStringLiteral("XLS_INI/")); }
    QString path_xls() const { return dir_.filePath(QStringLiteral("protokoly/")); }

    // Deletes the whole tree when the fixture is destroyed, including the protocols written by the
    // test.
    QTemporaryDir dir_;
};

// Exports each scenario and compares the whole workbook with the template: the expected cells by
// value and type, and the rest as unchanged. A new cell in the export therefore has to be added to
// session_cells, to a scenario or to the exceptions below, or this test fails.
TEST_F(protocol_export_test, every_cell_of_the_map_in_each_scenario) {
    // Read once, before the first export, as the baseline for all scenarios.
    const QJsonObject original = test::read_workbook(ini_folder() + protocol_template_name);
    const QJsonObject template_cells = original[QStringLiteral("cells")].toObject();
    const QByteArray graph = png_of_size(graph_picture_pixels);
    // Differs in pixels from the graph, so that the checks below can tell the two pictures apart
    // and show that the displayed size does not follow the pixel size.
    const QByteArray histogram = png_of_size(QSize(300, 145));

    // The reference is A17 in each round, so each export replaces the workbook of the round
    // before. The trace names the scenario in a failure message, as the cell names alone would not
    // tell it.
    for (const scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        protocol_evaluation evaluation = evaluated_session(s.first, s.second);
        if (s.adjust)
            s.adjust(evaluation);
        // The evaluation does not set the result of the records' check, so it is filled in by
        // hand. It yields B73 and B74.
        evaluation.records.state = records_check::status::done;
        // A seal of 64 characters, of which the protocol shows the first 16 in two groups of
        // eight. The tail of "f" is not expected in the cell.
        evaluation.records.verdict.last_seal =
            "00112233445566778899aabbccddeeff" + QByteArray(32, 'f');
        const protocol_export_request request = make_export_request(
            evaluation, s.with_graph, s.nondestructive, ini_folder(), path_xls(), graph, histogram);
        ASSERT_EQ(request.protocol_path, path_xls() + QStringLiteral("A17.xlsx"));
        // The export stamps the current time itself, so the clock is read on both sides of it. If
        // a second ticks over in between, B34 matches one of the two readings.
        const QString written_before = format_date_time(now_as_days());
        export_protokol_xls(request);
        const QString written_after = format_date_time(now_as_days());

        const QJsonObject facts = test::read_workbook(request.protocol_path);
        // A copy, so that one scenario's cells do not stay expected in the next. The scenario's
        // own cells do not overlap with the common ones.
        std::map<QString, QJsonValue> expected = session_cells;
        for (const auto& [name, value] : s.acceptance)
            expected[name] = value;
        expected[QStringLiteral("B73")] = QStringLiteral("Záznamy neporušené");
        expected[QStringLiteral("B74")] = QStringLiteral("00112233 44556677");

        for (const auto& [name, value] : expected) {
            const QJsonObject c = cell(facts, name);
            EXPECT_EQ(c[QStringLiteral("value")], value) << name.toStdString();
            // The stored type is checked besides the value: counts such as H6 must be numeric
            // cells, while the EAN code in B6 is all digits and must still be text.
            EXPECT_EQ(c[QStringLiteral("type")].toString(),
                      value.isString() ? QStringLiteral("s") : QStringLiteral("n"))
                << name.toStdString();
        }
        const QString written_at =
            cell(facts, QStringLiteral("B34"))[QStringLiteral("value")].toString();
        EXPECT_TRUE(written_at == written_before || written_at == written_after)
            << written_at.toStdString();
        const QString program =
            cell(facts, QStringLiteral("B75"))[QStringLiteral("value")].toString();
        // The revision and the checksum change with the build, so only their form is checked: the
        // fixed beginning, and 64 lower-case hex digits that end the text.
        EXPECT_TRUE(
            program.startsWith(QStringLiteral("Quilm 0.1, revize ")) &&
            program.contains(QRegularExpression(QStringLiteral("SHA-256 programu [0-9a-f]{64}$"))))
            << program.toStdString();

        // Acceptance cells the scenario does not reach stay as the template has them.
        for (const QString& name : acceptance_cells) {
            // Compares the whole cell object, not just its value. For "operative statistics" all
            // 14 acceptance cells go through here; for "rejected on the second sample" C22 to C25
            // do, since that scenario names only the second sample's cells and the verdict.
            if (!expected.contains(name)) {
                EXPECT_EQ(cell(facts, name), template_cells[name].toObject()) << name.toStdString();
            }
        }

        // Everything else of the template is still there: its texts, every cell's style
        // (written cells included), the layout and the print settings.
        const QJsonObject cells = facts[QStringLiteral("cells")].toObject();
        // The sets of cell names must be equal, so the export may neither add a cell nor drop one.
        // It follows that each cell it writes already exists in the template.
        EXPECT_EQ(cells.keys(), template_cells.keys());
        for (const QString& name : template_cells.keys()) {
            const QJsonObject now = cells[name].toObject();
            const QJsonObject before = template_cells[name].toObject();
            EXPECT_EQ(now[QStringLiteral("style")], before[QStringLiteral("style")])
                << name.toStdString();
            // B34 and B75 are left out because their text depends on the time and the build. Both
            // were checked above, and their style is still compared.
            if (!expected.contains(name) && name != QStringLiteral("B34") &&
                name != QStringLiteral("B75")) {
                EXPECT_EQ(now[QStringLiteral("value")], before[QStringLiteral("value")])
                    << name.toStdString();
            }
        }
        for (const char* key : {"merged", "columns", "rows", "default_row_height", "page"})
            EXPECT_EQ(facts[QString::fromLatin1(key)], original[QString::fromLatin1(key)]) << key;
        EXPECT_TRUE(facts[QStringLiteral("cells_in_order")].toBool());

        const QJsonArray images = facts[QStringLiteral("images")].toArray();
        if (s.with_graph) {
            // Fatal on purpose: the lines below index both pictures.
            ASSERT_EQ(images.size(), 2);
            const QJsonObject picture = images[0].toObject();
            // Drawing sizes are in EMU, 12,700 to a point. The graph is 455 by 220 points whatever
            // its pixel size.
            EXPECT_EQ(picture[QStringLiteral("cx")].toDouble(), 455 * 12'700.0);
            EXPECT_EQ(picture[QStringLiteral("cy")].toDouble(), 220 * 12'700.0);
            EXPECT_EQ(picture[QStringLiteral("col")].toInt(), 0);
            EXPECT_EQ(picture[QStringLiteral("colOff")].toInt(), 0);
            // The template's rows 1-36 are 492.4 points high: 500 points is 7.6 into row 37.
            EXPECT_EQ(picture[QStringLiteral("row")].toInt(), 36);
            // The 7.6 points into the row times 12,700 give 96,520. Changing a row height in the
            // template above this point moves both this offset and possibly the row.
            EXPECT_EQ(picture[QStringLiteral("rowOff")].toInt(), 96'520);
            EXPECT_EQ(picture[QStringLiteral("png")].toArray(),
                      (QJsonArray{graph_picture_pixels.width(), graph_picture_pixels.height()}));
            // The histogram below it, at the top of row 56 (counted from 0: 55), as large.
            const QJsonObject below = images[1].toObject();
            EXPECT_EQ(below[QStringLiteral("row")].toInt(), 55);
            EXPECT_EQ(below[QStringLiteral("rowOff")].toInt(), 0);
            EXPECT_EQ(below[QStringLiteral("col")].toInt(), 0);
            // Same displayed size as the graph, although its picture has only 300 by 145 pixels.
            EXPECT_EQ(below[QStringLiteral("cx")], picture[QStringLiteral("cx")]);
            EXPECT_EQ(below[QStringLiteral("cy")], picture[QStringLiteral("cy")]);
            EXPECT_EQ(below[QStringLiteral("png")].toArray(), (QJsonArray{300, 145}));
        } else {
            // Both pictures were passed to make_export_request in this scenario too, so the flag
            // alone keeps them out.
            EXPECT_TRUE(images.isEmpty());
        }
    }
}

// A plant's template made before the rules for prepackages and the records' check names none of
// their cells: it gets the cells of the old map and the graph, nothing else.
TEST_F(protocol_export_test, a_template_without_the_new_names_exports_as_before) {
    // SetUp has already installed the current template, so it is removed before the older one
    // takes its place under the same name.
    const QString template_file = ini_folder() + protocol_template_name;
    QFile::remove(template_file);
    test::make_fixture(QStringLiteral("template_without_names"), template_file);
    const QJsonObject original = test::read_workbook(template_file);
    export_protokol_xls(make_export_request(
        evaluated_session({.defects = 1}, {.taken = 0}), true, true, ini_folder(), path_xls(),
        png_of_size(graph_picture_pixels), png_of_size(QSize(300, 145))));
    const QJsonObject facts = test::read_workbook(path_xls() + QStringLiteral("A17.xlsx"));
    // Cells whose names the template lacks are compared as whole objects with what it had before,
    // so neither value nor style may change.
    for (const char* name : {"H28", "H29", "H30", "H31", "H32", "G33", "B73", "B74", "B75"})
        EXPECT_EQ(cell(facts, QString::fromLatin1(name)),
                  original[QStringLiteral("cells")].toObject()[QString::fromLatin1(name)])
            << name;
    // A cell of the old map is still filled: 484 g is the one package under the limit.
    EXPECT_EQ(cell(facts, QStringLiteral("H9"))[QStringLiteral("value")], 1);
    // The histogram was passed as well, but only the graph is placed.
    EXPECT_EQ(facts[QStringLiteral("images")].toArray().size(), 1);
}

// Compares the "parts" entry of the template before and after an export, which goes further than
// comparing its cells. The graph is just the three letters "png", since this test does not look at
// the protocol's pictures.
TEST_F(protocol_export_test, the_template_is_never_changed) {
    const QJsonObject before = test::read_workbook(ini_folder() + protocol_template_name);
    export_protokol_xls(make_export_request(evaluated_session({.defects = 1}, {.taken = 0}), true,
                                            true, ini_folder(), path_xls(), QByteArray("png")));
    EXPECT_EQ(test::read_workbook(ini_folder() + protocol_template_name)[QStringLiteral("parts")],
              before[QStringLiteral("parts")]);
}

// The only row is a first-sample weighing of 500 g. If samples counted towards the continuous
// mean, H6 would be 1 and H7 would show 500 g. With no continuous rows the count is a plain 0, and
// the mean and its deviation show no_value_text instead of the result of a division by zero.
TEST_F(protocol_export_test, a_session_without_continuous_weighings_has_no_mean) {
    protocol_evaluation evaluation;
    evaluation.evaluated_session.reference = QStringLiteral("B1");
    const weighing_rows rows = {{.type = type_first_sample, .net = 500, .time = at(9, 0)}};
    compute_weighing_statistics(evaluation, rows);
    export_protokol_xls(
        make_export_request(evaluation, false, true, ini_folder(), path_xls(), QByteArray()));
    const QJsonObject facts = test::read_workbook(path_xls() + QStringLiteral("B1.xlsx"));
    EXPECT_EQ(cell(facts, QStringLiteral("H6"))[QStringLiteral("value")], 0);
    EXPECT_EQ(cell(facts, QStringLiteral("H7"))[QStringLiteral("value")], no_value_text);
    EXPECT_EQ(cell(facts, QStringLiteral("H8"))[QStringLiteral("value")], no_value_text);
}

// From 8:00 on the 11th to 9:03 on the 12th is 24 hours plus 1:03, so H15 must read 25:03:00.
// Formatting the difference as a time of day would lose the full day and show 1:03:00.
TEST_F(protocol_export_test, a_session_of_a_day_or_more_shows_its_total_time_in_full_hours) {
    // The helper at() is tied to one date, so the day is a parameter here.
    const auto at_day = [](int day, int hour, int minute) {
        return days_from_date_time(QDateTime(QDate(2024, 3, day), QTime(hour, minute)));
    };
    protocol_evaluation evaluation;
    evaluation.evaluated_session.reference = QStringLiteral("D1");
    compute_weighing_statistics(evaluation,
                                {{.type = type_continuous, .net = 500, .time = at_day(11, 8, 0)},
                                 {.type = type_continuous, .net = 501, .time = at_day(12, 9, 3)}});
    export_protokol_xls(
        make_export_request(evaluation, false, true, ini_folder(), path_xls(), QByteArray()));
    const QJsonObject facts = test::read_workbook(path_xls() + QStringLiteral("D1.xlsx"));
    EXPECT_EQ(cell(facts, QStringLiteral("H13"))[QStringLiteral("value")],
              QStringLiteral("11.03.24 8:00:00"));
    EXPECT_EQ(cell(facts, QStringLiteral("H14"))[QStringLiteral("value")],
              QStringLiteral("12.03.24 9:03:00"));
    EXPECT_EQ(cell(facts, QStringLiteral("H15"))[QStringLiteral("value")],
              QStringLiteral("25:03:00"));
}

// Escaping "%" itself keeps the names distinct: "a/b" becomes "a%2Fb", and a reference typed as
// "a%2Fb" becomes "a%252Fb". An empty reference gives a lone "%", which no other reference can
// produce, because any other "%" is followed by two hex digits. Only the leading dot is escaped,
// so ".." gives "%2E." before the extension.
TEST_F(protocol_export_test, distinct_references_name_distinct_visible_files_inside_path_xls) {
    // Path separators, control characters, "%" and a leading dot are written as "%" and two
    // hex digits; everything else stays as typed.
    const struct {
        QString reference;
        QString file;
    } cases[] = {
        {QStringLiteral("A17"), QStringLiteral("A17.xlsx")},
        {QStringLiteral("a/b"), QStringLiteral("a%2Fb.xlsx")},
        {QStringLiteral("a_b"), QStringLiteral("a_b.xlsx")},
        {QStringLiteral("a\\b"), QStringLiteral("a%5Cb.xlsx")},
        {QStringLiteral("a%2Fb"), QStringLiteral("a%252Fb.xlsx")},
        {QStringLiteral("../x"), QStringLiteral("%2E.%2Fx.xlsx")},
        {QStringLiteral(".."), QStringLiteral("%2E..xlsx")},
        {QStringLiteral("."), QStringLiteral("%2E.xlsx")},
        {QStringLiteral(".skryty"), QStringLiteral("%2Eskryty.xlsx")},
        {QStringLiteral(""), QStringLiteral("%.xlsx")},
        {QStringLiteral("/etc/passwd"), QStringLiteral("%2Fetc%2Fpasswd.xlsx")},
        {QStringLiteral("A\n17\t\x7f"), QStringLiteral("A%0A17%09%7F.xlsx")},
        {QStringLiteral("100 %"), QStringLiteral("100 %25.xlsx")},
        {QStringLiteral("Šarže 5. 3."), QStringLiteral("Šarže 5. 3..xlsx")},
    };
    QStringList files;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference.toStdString());
        protocol_evaluation evaluation = evaluated_session({.defects = 1}, {.taken = 0});
        evaluation.evaluated_session.reference = c.reference;
        const protocol_export_request request =
            make_export_request(evaluation, false, true, ini_folder(), path_xls(), QByteArray());
        EXPECT_EQ(request.protocol_path, path_xls() + c.file);
        export_protokol_xls(request);
        // The escaping belongs to the file name only. The sheet has to show the reference as
        // typed, line feed and tab included.
        EXPECT_EQ(cell(test::read_workbook(request.protocol_path),
                       QStringLiteral("B10"))[QStringLiteral("value")],
                  c.reference);
        files << c.file;
    }
    files.sort();
    // Hidden files are listed too, so a name that kept its leading dot would still be found here.
    QStringList written = QDir(path_xls()).entryList(QDir::Files | QDir::Hidden);
    written.sort();
    // Equal sorted lists prove two things at once: no two references shared a file, as there would
    // then be fewer files than cases, and no leftover of the writing stayed in the folder.
    EXPECT_EQ(written, files);
    // A reference such as "../x" taken literally would have put its file into this parent folder,
    // so it must still hold just the two folders from SetUp.
    QStringList top = QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    top.sort();
    EXPECT_EQ(top, (QStringList{QStringLiteral("XLS_INI"), QStringLiteral("protokoly")}));
}

// Runs the shared table of lower-limit cases through the export, so that the count in the protocol
// agrees with the values the table gives for the limit. Each case overwrites T1.xlsx and is read
// back before the next one.
TEST_F(protocol_export_test, packages_under_the_lower_limit) {
    for (const test::lower_limit_case& c : test::lower_limit_cases) {
        SCOPED_TRACE(testing::PrintToString(c));
        protocol_evaluation evaluation;
        vaha& s = evaluation.evaluated_session;
        s.reference = QStringLiteral("T1");
        s.qn = c.qn;
        s.tare = c.tare;
        s.pzo = c.pzo;
        // A single continuous weighing, so H9 depends on this one package alone.
        const weighing_rows rows = {{.type = type_continuous, .net = c.net, .time = at(8, 5)}};
        compute_weighing_statistics(evaluation, rows);
        export_protokol_xls(
            make_export_request(evaluation, false, false, ini_folder(), path_xls(), QByteArray()));
        const QJsonObject facts = test::read_workbook(path_xls() + QStringLiteral("T1.xlsx"));
        EXPECT_EQ(cell(facts, QStringLiteral("H9"))[QStringLiteral("value")], c.counted_under);
    }
}

// Needs no fixture, as protocol_file_path only joins strings and the folder does not have to
// exist.
TEST(protocol_file_path, path_xls_is_a_plain_prefix) {
    EXPECT_EQ(protocol_file_path(QStringLiteral("/data/protokoly/"), QStringLiteral("A17")),
              QStringLiteral("/data/protokoly/A17.xlsx"));
    // A setting without its final separator glues the name to the folder's.
    EXPECT_EQ(protocol_file_path(QStringLiteral("/data/protokoly"), QStringLiteral("A17")),
              QStringLiteral("/data/protokolyA17.xlsx"));
}

} // namespace
} // namespace quilm
