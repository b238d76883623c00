// SPDX-License-Identifier: GPL-3.0-or-later
#include "station_fixture.h"

#include "stations/station_configuration.h"

namespace quilm {
namespace {

// Loads the program settings and scales from a test database through aktivuj_pole_vah and checks
// what arrives in settings, line.stations and the view. SetUp changes the settings row of program
// 3, and each test adds or spoils rows before it calls the loader. The result tells whether
// start-up may go on: a bad program row ends it, while empty columns or shared nodes only lead to
// a message.
class Configuration : public station_test {
protected:
    void SetUp() override {
        station_test::SetUp();
        sql(QStringLiteral("update Program_nastaveni set COM_Port='/dev/ttyUSB3', "
                           "Pip_pauza_AL1=11, Pip_impulz_AL1=12, Pip_pocet_AL1=13, "
                           "Pip_pauza_OK=300, Pip_impulz_OK=100, Pip_pocet_OK=2, "
                           "Cesta_Ulozeni_XLS='/data/xls/' where Cislo_programu=3"));
    }

    // The insert names no columns, so the values must follow the order of the table's columns. The
    // last one, the wait for a confirmation, is set for even node numbers, so node 4 waits and
    // node 1 does not.
    void add_scale(int program, int can_id, int scale_number, bool enabled = true) {
        sql(QStringLiteral("insert into Vahy_nastaveni values (?, ?, ?, ?, 2.0, 50.0, 100.0, ?, "
                           "0.5, 400, 20, 21, 22, ?)"),
            {program, can_id, scale_number, QStringLiteral("Linka %1").arg(scale_number), enabled,
             can_id % 2 == 0});
    }
};

// Of the five rows, scale 8 belongs to program 4 and scale 5 is disabled, so 7, 2 and 9 remain.
// They keep the order in which they were added and are not sorted by number. A button has the same
// index as its station.
TEST_F(Configuration, LoadsTheProgramRowAndItsEnabledScalesInDatabaseOrder) {
    add_scale(3, 1, 7);
    add_scale(4, 2, 8);
    add_scale(3, 4, 2);
    add_scale(3, 5, 5, false);
    add_scale(3, 6, 9);

    EXPECT_TRUE(aktivuj_pole_vah(*data, view, settings, line));

    EXPECT_EQ(settings.com_port_name, "/dev/ttyUSB3");
    EXPECT_EQ(settings.beep_al1, (beep_pattern{11, 12, 13}));
    EXPECT_EQ(settings.beep_ok, (beep_pattern{300, 100, 2}));
    EXPECT_EQ(settings.path_xls, "/data/xls/");

    ASSERT_EQ(line.stations.size(), 3u);
    ASSERT_EQ(line.stations.size(), 3u);
    EXPECT_EQ(view.buttons, (QMap<int, QString>{
                                {0, QStringLiteral("Váha  7")},
                                {1, QStringLiteral("Váha  2")},
                                {2, QStringLiteral("Váha  9")},
                            }));
    // Compared as a whole, so fields not set here must still hold their defaults after loading.
    vaha expected;
    expected.can_id = 4;
    expected.scale_number = 2;
    expected.description = QStringLiteral("Linka 2");
    expected.zero_tolerance = 2;
    expected.below_pzo_tolerance = 50;
    expected.above_qn_tolerance = 100;
    expected.enabled = true;
    expected.zero_value = 0.5;
    expected.max_hourly_output = 400;
    expected.key_samples = 20;
    expected.key_add = 21;
    expected.key_remove = 22;
    expected.wait_confirmation = true;
    expected.line1_text = QStringLiteral("Vazeni je:");
    expected.line2_text = QStringLiteral("vypnuto");
    EXPECT_EQ(line.stations[1], expected);
    EXPECT_FALSE(line.stations[0].wait_confirmation);
    EXPECT_TRUE(view.messages.isEmpty());
}

class BadProgramRow : public Configuration, public testing::WithParamInterface<const char*> {};

// Without its settings the program cannot run: start-up ends after the one message, and nothing
// further is loaded or asked.
TEST_P(BadProgramRow, EndsTheStartUpAfterOneMessage) {
    add_scale(3, 1, 7);
    add_scale(3, 1, 8); // would be reported as sharing a node if loading went on
    sql(QString::fromLatin1(GetParam()));
    EXPECT_FALSE(aktivuj_pole_vah(*data, view, settings, line));
    const QList<recorded_message> expected{
        {QStringLiteral("Chyba čtení záznamu DB program_nastavení!!!"),
         QStringLiteral("Chyba čtení nastavení programu!!!")}};
    EXPECT_EQ(view.messages, expected);
    // In the case with two rows one of them does hold a port, so an empty name shows that nothing
    // was copied before the row count was judged.
    EXPECT_TRUE(settings.com_port_name.isEmpty());
    EXPECT_EQ(line.stations.size(), 0u);
    EXPECT_TRUE(view.buttons.isEmpty());
}

// The loader needs exactly one row for the program. The first statement leaves none, and the
// second adds another beside the one SetUp filled, so neither row may be picked.
INSTANTIATE_TEST_SUITE_P(Table, BadProgramRow,
                         testing::Values("delete from Program_nastaveni",
                                         "insert into Program_nastaveni (Cislo_programu) "
                                         "values (3)"));

// A disabled row counts as no scale at all.
TEST_F(Configuration, NoEnabledScaleShowsNoButton) {
    add_scale(3, 1, 7, false);
    aktivuj_pole_vah(*data, view, settings, line);
    EXPECT_EQ(line.stations.size(), 0u);
    EXPECT_TRUE(line.stations.empty());
    EXPECT_TRUE(view.buttons.isEmpty());
}

// Buttons take the indexes 0 to 13, so the last one shows scale 100 + 14 = 114. Stations 14 and 15
// are loaded all the same, and code that goes from a station to its button must allow for a
// missing one.
TEST_F(Configuration, ScalesBeyondTheFourteenthButtonLoadWithoutAButton) {
    for (int i = 1; i <= 16; ++i) {
        add_scale(3, i, 100 + i);
    }
    aktivuj_pole_vah(*data, view, settings, line);
    EXPECT_EQ(line.stations.size(), 16u);
    EXPECT_EQ(view.buttons.size(), 14);
    EXPECT_EQ(view.buttons.value(13), QStringLiteral("Váha  114"));
    EXPECT_EQ(line.stations[15].can_id, 16);
}

// Only the empty columns fall back: the beep count becomes 0 while the pause keeps its 300. One
// message gathers the gaps of the program row and of the scales, and the complete scale 8 is not
// named in it.
TEST_F(Configuration, EmptyColumnsLoadAsZeroAndAreReportedOnce) {
    sql(QStringLiteral("update Program_nastaveni set COM_Port=null, Pip_pocet_OK=null"));
    sql(QStringLiteral("insert into Vahy_nastaveni (Cislo_programu, Vaha_ID_CAN, Vaha_cislo, "
                       "Povoleni_vahy) values (3, 1, 7, 1)"));
    add_scale(3, 2, 8);
    aktivuj_pole_vah(*data, view, settings, line);

    ASSERT_EQ(line.stations.size(), 2u);
    EXPECT_EQ(line.stations[0].scale_number, 7);
    EXPECT_EQ(line.stations[0].description, QString());
    EXPECT_EQ(line.stations[0].zero_tolerance, 0);
    EXPECT_FALSE(line.stations[0].wait_confirmation);
    EXPECT_EQ(settings.beep_ok.count, 0);
    EXPECT_EQ(settings.beep_ok.pause, 300);
    ASSERT_EQ(view.messages.size(), 1);
    EXPECT_EQ(view.messages[0].caption, QStringLiteral("Neúplné nastavení"));
    EXPECT_EQ(view.messages[0].text,
              QStringLiteral("V nastavení chybí hodnoty; místo nich se použije 0 nebo prázdný "
                             "text:\nProgram 3: COM_Port, Pip_pocet_OK\nVáha 7 (řádek 1): "
                             "Vaha_popis, Tolerance_nuly, Tolerance_pod_PZO, Tolerance_nad_Qn, "
                             "Hodnota_nuly, Max_hod_produkce, Cislo_klavesy_navazky, "
                             "Cislo_klavesy_pridat, Cislo_klavesy_ubrat, "
                             "navazky_cekat_potvrzeni"));
}

// A terminal's messages reach the first station of its node only: a second scale on the node
// would never weigh, so the operator learns of it once at start.
TEST_F(Configuration, ScalesSharingACanNodeAreReportedOnce) {
    struct scale_row {
        int can_id;
        int scale_number;
        bool enabled;
    };
    struct node_case {
        const char* name;
        std::vector<scale_row> scales;
        QString report; // empty: no message
    };
    // Only enabled scales count, so a disabled one may share a node. In the last case the nodes
    // run 5, 6, 5, 6, 5 for scales 1, 2, 3, 4, 6. That gives one line per node, with scales 1, 3,
    // 6 on node 5 and 2, 4 on node 6, all in a single message.
    const node_case cases[] = {
        {"distinct nodes", {{1, 7, true}, {2, 8, true}, {3, 9, true}}, {}},
        {"a disabled scale on the node of an enabled one", {{1, 7, true}, {1, 8, false}}, {}},
        {"two scales on one node",
         {{1, 7, true}, {4, 2, true}, {4, 9, true}},
         QStringLiteral("Uzel CAN 4: váhy 2, 9")},
        {"two nodes shared, one by three scales",
         {{5, 1, true}, {6, 2, true}, {5, 3, true}, {6, 4, true}, {5, 6, true}},
         QStringLiteral("Uzel CAN 5: váhy 1, 3, 6\nUzel CAN 6: váhy 2, 4")},
    };
    for (const node_case& c : cases) {
        // Rows and recorded messages would otherwise add up from case to case.
        sql(QStringLiteral("delete from Vahy_nastaveni"));
        view.messages.clear();
        for (const scale_row& scale : c.scales) {
            add_scale(3, scale.can_id, scale.scale_number, scale.enabled);
        }
        // A shared node is a warning only, so loading still succeeds.
        EXPECT_TRUE(aktivuj_pole_vah(*data, view, settings, line)) << c.name;
        QList<recorded_message> expected;
        // With an empty report the expected list stays empty, so a message of any other kind fails
        // the case too.
        if (!c.report.isEmpty()) {
            expected.append(
                {QStringLiteral("Více povolených váh má stejný uzel CAN (Vaha_ID_CAN). Zprávy "
                                "terminálu dostane jen první z nich, ostatní nebudou vážit:\n") +
                     c.report,
                 QStringLiteral("Chybné nastavení váh")});
        }
        EXPECT_EQ(view.messages, expected) << c.name;
    }
}

} // namespace
} // namespace quilm
