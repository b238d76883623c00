// SPDX-License-Identifier: GPL-3.0-or-later
// The workbook layer against workbooks written by another program (openpyxl), read back by it.

#include "protocols/protocol_export_template.h"
#include "protocols/workbook.h"
#include "protocols/workbook_error.h"
#include "workbook_reader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace quilm {
namespace {

using test::cell;

constexpr double emu_per_point = 12'700.0;

QByteArray png_of_size(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString font_of(const QJsonObject& facts, const QString& name) {
    return cell(facts, name)[QStringLiteral("style")].toString().section(u'|', 0, 4);
}

class workbook_test : public testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

TEST_F(workbook_test, values_go_into_a_sparse_sheet_in_order_and_the_rest_stays) {
    const QString source = path(QStringLiteral("sparse.xlsx"));
    const QString target = path(QStringLiteral("vysledek.xlsx"));
    test::make_fixture(QStringLiteral("sparse"), source);

    workbook book(source, QStringLiteral("Protokol"));
    book.set_text({3, 2}, QStringLiteral("nový řádek"));           // a row between rows 1 and 5
    book.set_text({5, 1}, QStringLiteral("před C5"));              // a cell before the first one
    book.set_integer({5, 5}, 42);                                  // between D5 and F5
    book.set_text({5, 3}, QStringLiteral("<a & \"b\" > c>"));      // a number becomes a text
    book.set_integer({5, 4}, -7);                                  // a formula becomes a number
    book.set_text({9, 2}, QStringLiteral("  27  z  30  "));        // blanks are part of the text
    book.set_text({10, 2}, QStringLiteral("v řádku se stylem"));   // the row's style
    book.set_text({7, 7}, QStringLiteral("ve sloupci se stylem")); // the column's style
    book.set_integer({20, 8}, 1'000'000);                          // a row after the last one
    // A control character cannot stand in XML; it is written in the workbook's escape form.
    book.set_text({4, 2}, QStringLiteral("Řádek") + QChar(0x01) + QStringLiteral("konec"));
    // Text that reads like that form as typed is kept as typed (its underscore is escaped); a
    // carriage return is escaped, since XML would read it as a line feed.
    book.set_text({4, 3}, QStringLiteral("LOT_x00A0_1 _x12_\r"));
    book.save_as(target);

    const QJsonObject before = test::read_workbook(source);
    const QJsonObject after = test::read_workbook(target);
    EXPECT_TRUE(after[QStringLiteral("cells_in_order")].toBool());

    struct expected_cell {
        const char* name;
        QJsonValue value;
        const char* type;
    };
    const expected_cell expected[] = {
        {"B3", QStringLiteral("nový řádek"), "s"},
        {"A5", QStringLiteral("před C5"), "s"},
        {"E5", 42, "n"},
        {"C5", QStringLiteral("<a & \"b\" > c>"), "s"},
        {"D5", -7, "n"},
        {"B9", QStringLiteral("  27  z  30  "), "s"},
        {"B10", QStringLiteral("v řádku se stylem"), "s"},
        {"G7", QStringLiteral("ve sloupci se stylem"), "s"},
        {"H20", 1'000'000, "n"},
        {"B4", QStringLiteral("Řádek_x0001_konec"), "s"},
        {"C4", QStringLiteral("LOT_x005F_x00A0_1 _x12__x000D_"), "s"},
        // untouched
        {"A1", QStringLiteral("Nadpis"), "s"},
        {"F5", QStringLiteral("pevný text"), "s"},
        {"A10", QStringLiteral("řádek"), "s"},
        {"A12", QStringLiteral("konec"), "s"},
    };
    for (const expected_cell& e : expected) {
        SCOPED_TRACE(e.name);
        const QJsonObject c = cell(after, QString::fromLatin1(e.name));
        EXPECT_EQ(c[QStringLiteral("value")], e.value);
        EXPECT_EQ(c[QStringLiteral("type")].toString(), QString::fromLatin1(e.type));
    }

    // A written cell keeps its own style; a new one gets its row's or its column's.
    for (const char* kept : {"A1", "C5", "F5", "A10", "A12"})
        EXPECT_EQ(cell(after, QString::fromLatin1(kept))[QStringLiteral("style")],
                  cell(before, QString::fromLatin1(kept))[QStringLiteral("style")])
            << kept;
    EXPECT_TRUE(font_of(after, QStringLiteral("B10")).contains(QStringLiteral("|True|"))) // italic
        << font_of(after, QStringLiteral("B10")).toStdString();
    EXPECT_TRUE(font_of(after, QStringLiteral("G7")).endsWith(QStringLiteral("FF0000")))
        << font_of(after, QStringLiteral("G7")).toStdString();

    // The other sheet and the shared parts are written back byte for byte.
    const QJsonObject other = test::read_workbook(target, QStringLiteral("Data"));
    EXPECT_EQ(cell(other, QStringLiteral("A1"))[QStringLiteral("value")].toString(),
              QStringLiteral("jiný list"));
    const QJsonObject parts_before = before[QStringLiteral("parts")].toObject();
    const QJsonObject parts_after = after[QStringLiteral("parts")].toObject();
    for (const char* part : {"xl/styles.xml", "xl/workbook.xml", "xl/worksheets/sheet1.xml",
                             "xl/theme/theme1.xml", "docProps/core.xml"})
        EXPECT_EQ(parts_after[QString::fromLatin1(part)], parts_before[QString::fromLatin1(part)])
            << part;
}

TEST_F(workbook_test, pictures_stand_at_their_point_with_their_size) {
    const QString target = path(QStringLiteral("obrazky.xlsx"));
    workbook book(test::shipped_template_file(), QStringLiteral("Protokol"));
    book.add_picture(png_of_size(910, 440), {.top = 500, .width = 455, .height = 220});
    // A second picture goes into the drawing the first one created.
    book.add_picture(png_of_size(20, 10), {.top = 0, .width = 15, .height = 7.5});
    book.save_as(target);

    const QJsonObject facts = test::read_workbook(target);
    const QJsonArray images = facts[QStringLiteral("images")].toArray();
    ASSERT_EQ(images.size(), 2);

    // Where 500 points lie on the template's rows, from the heights openpyxl reads.
    const QJsonObject rows = facts[QStringLiteral("rows")].toObject();
    const double default_height = facts[QStringLiteral("default_row_height")].toDouble();
    double remaining = 500;
    int row = 1;
    for (;; ++row) {
        const double height = rows.contains(QString::number(row))
                                  ? rows[QString::number(row)].toDouble()
                                  : default_height;
        if (remaining < height)
            break;
        remaining -= height;
    }

    const QJsonObject graph = images[0].toObject();
    EXPECT_EQ(graph[QStringLiteral("anchor")].toString(), QStringLiteral("oneCell"));
    EXPECT_EQ(graph[QStringLiteral("col")].toInt(), 0);
    EXPECT_EQ(graph[QStringLiteral("colOff")].toInt(), 0);
    EXPECT_EQ(graph[QStringLiteral("row")].toInt(), row - 1);
    EXPECT_NEAR(graph[QStringLiteral("rowOff")].toDouble(), remaining * emu_per_point, 1);
    EXPECT_EQ(graph[QStringLiteral("cx")].toDouble(), 455 * emu_per_point);
    EXPECT_EQ(graph[QStringLiteral("cy")].toDouble(), 220 * emu_per_point);
    EXPECT_EQ(graph[QStringLiteral("png")].toArray(), (QJsonArray{910, 440}));

    const QJsonObject small = images[1].toObject();
    EXPECT_EQ(small[QStringLiteral("row")].toInt(), 0);
    EXPECT_EQ(small[QStringLiteral("rowOff")].toInt(), 0);
    EXPECT_EQ(small[QStringLiteral("cy")].toDouble(), 7.5 * emu_per_point);
    EXPECT_EQ(small[QStringLiteral("drawing")], graph[QStringLiteral("drawing")]);
    EXPECT_NE(small[QStringLiteral("shape_id")], graph[QStringLiteral("shape_id")]);
    EXPECT_NE(small[QStringLiteral("target")], graph[QStringLiteral("target")]);
    EXPECT_EQ(small[QStringLiteral("png")].toArray(), (QJsonArray{20, 10}));
}

TEST_F(workbook_test, a_picture_joins_the_drawing_a_template_has_already) {
    const QString source = path(QStringLiteral("graf.xlsx"));
    const QString target = path(QStringLiteral("vysledek.xlsx"));
    test::make_fixture(QStringLiteral("with_chart"), source);
    workbook book(source, QStringLiteral("Protokol"));
    book.add_picture(png_of_size(30, 20), {.top = 30, .width = 60, .height = 40});
    book.save_as(target);

    const QJsonObject facts = test::read_workbook(target);
    EXPECT_EQ(facts[QStringLiteral("charts")].toInt(), 1);
    const QJsonArray images = facts[QStringLiteral("images")].toArray();
    ASSERT_EQ(images.size(), 1);
    const QJsonObject picture = images[0].toObject();
    EXPECT_EQ(picture[QStringLiteral("drawing")].toString(),
              QStringLiteral("xl/drawings/drawing1.xml"));
    EXPECT_EQ(picture[QStringLiteral("shape_id")].toInt(), 2); // the chart is shape 1
    EXPECT_EQ(picture[QStringLiteral("row")].toInt(), 2);      // rows of 15 points
    EXPECT_EQ(picture[QStringLiteral("rowOff")].toInt(), 0);
    EXPECT_EQ(picture[QStringLiteral("png")].toArray(), (QJsonArray{30, 20}));
}

// Defined names mark the cells for optional values: a name of the whole workbook or of the
// sheet, naming one cell of it; case does not matter, and the sheet's own name wins.
TEST_F(workbook_test, defined_names_point_to_cells_of_the_sheet) {
    const QString source = path(QStringLiteral("jmena.xlsx"));
    const QString target = path(QStringLiteral("vysledek.xlsx"));
    test::make_fixture(QStringLiteral("named"), source);
    workbook book(source, QStringLiteral("Protokol"));
    const struct {
        const char* name;
        std::optional<cell_ref> cell;
    } cases[] = {
        {"e_pod_T2", cell_ref{28, 8}}, {"E_POD_t2", cell_ref{28, 8}},    {"e_Cpk", cell_ref{31, 8}},
        {"e_s", cell_ref{29, 8}},      {"e_hodnoceni", cell_ref{33, 8}}, {"rozsah", std::nullopt},
        {"jinde", std::nullopt},       {"e_podil", std::nullopt},        {"chybi", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = book.named_cell(QString::fromLatin1(c.name));
        EXPECT_EQ(found.has_value(), c.cell.has_value()) << c.name;
        if (found && c.cell) {
            EXPECT_EQ(cell_name(*found), cell_name(*c.cell)) << c.name;
        }
    }
    book.set_integer(*book.named_cell(QStringLiteral("e_pod_T2")), 3);
    book.save_as(target);
    EXPECT_EQ(cell(test::read_workbook(target), QStringLiteral("H28"))[QStringLiteral("value")],
              QJsonValue(3));
}

TEST_F(workbook_test, unreadable_workbooks_name_their_fault) {
    for (const char* kind : {"broken", "no_protokol", "oversized_part", "absurd_declared_size"})
        test::make_fixture(QString::fromLatin1(kind), path(QString::fromLatin1(kind)));
    // A file far larger than any template is not read at all.
    QFile huge(path(QStringLiteral("huge.xlsx")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64{200} << 20));
    huge.close();
    const struct {
        QString file;
        workbook_fault fault;
        QString detail; // a part of what the reader says
    } cases[] = {
        {path(QStringLiteral("chybi.xlsx")), workbook_fault::file_missing, {}},
        {path(QStringLiteral("broken")), workbook_fault::not_a_workbook, {}},
        {path(QStringLiteral("no_protokol")), workbook_fault::sheet_missing, {}},
        // 40 MB that deflate to a few kilobytes, and a part whose zip index claims 4 GB: such
        // a template is refused before its parts are unpacked into memory.
        {path(QStringLiteral("oversized_part")), workbook_fault::not_a_workbook,
         QStringLiteral("xl/media/image1.png")},
        {path(QStringLiteral("absurd_declared_size")), workbook_fault::not_a_workbook,
         QStringLiteral("xl/worksheets/sheet1.xml je větší")},
        {path(QStringLiteral("huge.xlsx")), workbook_fault::not_a_workbook,
         QStringLiteral("je větší")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        try {
            workbook book(c.file, QStringLiteral("Protokol"));
            ADD_FAILURE() << "opened";
        } catch (const workbook_error& error) {
            EXPECT_EQ(error.fault(), c.fault);
            EXPECT_EQ(error.file(), c.file);
            EXPECT_TRUE(error.detail().contains(c.detail)) << error.detail().toStdString();
        }
    }
}

// A part is a path inside the package: one that climbs out of it or starts at a root would be
// copied into every protocol, for whatever unpacks it to write it there.
TEST_F(workbook_test, a_template_with_a_part_outside_the_package_is_damaged) {
    for (const char* name : {"../../x", "xl/../../x", "/etc/x", "xl\\..\\..\\x", "C:x"}) {
        SCOPED_TRACE(name);
        const QString file = path(QStringLiteral("sablona.xlsx"));
        QFile::remove(file);
        test::make_fixture(QStringLiteral("part_named:") + QString::fromLatin1(name), file);
        try {
            workbook book(file, QStringLiteral("Protokol"));
            ADD_FAILURE() << "opened";
        } catch (const workbook_error& error) {
            EXPECT_EQ(error.fault(), workbook_fault::not_a_workbook);
            EXPECT_TRUE(error.detail().contains(QString::fromLatin1(name)))
                << error.detail().toStdString();
        }
    }
    // A name that merely holds two dots is a part like any other.
    const QString file = path(QStringLiteral("tecky.xlsx"));
    test::make_fixture(QStringLiteral("part_named:xl/media/a..b.png"), file);
    EXPECT_NO_THROW(workbook(file, QStringLiteral("Protokol")));
}

TEST_F(workbook_test, a_failed_save_leaves_no_file_behind) {
    QFile blocker(path(QStringLiteral("soubor")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString targets[] = {
        path(QStringLiteral("chybi/protokol.xlsx")),  // the folder does not exist
        path(QStringLiteral("soubor/protokol.xlsx")), // a file stands where the folder should
    };
    workbook book(test::shipped_template_file(), QStringLiteral("Protokol"));
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        try {
            book.save_as(target);
            ADD_FAILURE() << "saved";
        } catch (const workbook_error& error) {
            EXPECT_EQ(error.fault(), workbook_fault::cannot_save);
            EXPECT_EQ(error.file(), target);
        }
    }
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("soubor")});
}

TEST_F(workbook_test, saving_replaces_an_existing_file_and_leaves_no_temporary_one) {
    const QString target = path(QStringLiteral("A17.xlsx"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("stará verze");
    old.close();

    workbook book(test::shipped_template_file(), QStringLiteral("Protokol"));
    book.set_text({3, 1}, QStringLiteral("Mouka"));
    book.save_as(target);

    EXPECT_EQ(cell(test::read_workbook(target), QStringLiteral("A3"))[QStringLiteral("value")],
              QStringLiteral("Mouka"));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("A17.xlsx")});
}

TEST_F(workbook_test, the_built_in_template_is_the_shipped_one_and_is_installed_only_when_missing) {
    QFile shipped(test::shipped_template_file());
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    EXPECT_EQ(default_protocol_template(), shipped.readAll());

    const QString folder = dir_.path() + u'/';
    EXPECT_TRUE(install_protocol_template(folder));
    QFile installed(folder + protocol_template_name);
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_EQ(installed.readAll(), default_protocol_template());
    installed.close();

    // A template the plant made for itself stays.
    ASSERT_TRUE(installed.open(QIODevice::WriteOnly));
    installed.write("vlastní šablona");
    installed.close();
    EXPECT_FALSE(install_protocol_template(folder));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_EQ(installed.readAll(), QByteArray("vlastní šablona"));

    EXPECT_THROW(install_protocol_template(dir_.filePath(QStringLiteral("chybi/"))),
                 std::runtime_error);
}

} // namespace
} // namespace quilm
