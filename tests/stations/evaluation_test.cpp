// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation station through the whole path: readings pushed into the receive ring, the
// receive tick, rows read back from the database and commands taken from the transmit ring.
#include "station_fixture.h"

#include "lower_limit_cases.h"

#include "link/frame_parser.h"
#include "link/message_queue.h"
#include "stations/acceptance_plan.h"
#include "stations/display_texts.h"
#include "stations/receive_dispatch.h"
#include "stations/weighing_evaluation.h"
#include "stations/weighing_records.h"

#include <cmath>
#include <string>

namespace quilm {
namespace {

constexpr std::int32_t terminal = 6;
constexpr beep_pattern al1{.pause = 100, .pulse = 10, .count = 1};
constexpr beep_pattern al2{.pause = 200, .pulse = 20, .count = 2};
constexpr beep_pattern al3{.pause = 300, .pulse = 30, .count = 3};
constexpr beep_pattern ok{.pause = 400, .pulse = 40, .count = 4};

QString pad(const char* text) {
    return QString::fromLatin1(text).leftJustified(16, u' ');
}

// Zero band -2..2, accepted range 455..620 (both exclusive), lower limit 485.
class Evaluation : public station_test {
protected:
    void SetUp() override {
        station_test::SetUp();
        settings.beep_al1 = al1;
        settings.beep_al2 = al2;
        settings.beep_al3 = al3;
        settings.beep_ok = ok;
        vaha s;
        s.can_id = terminal;
        s.scale_number = 3;
        s.zero_value = 0;
        s.zero_tolerance = 2;
        s.below_pzo_tolerance = 50;
        s.above_qn_tolerance = 100;
        s.key_samples = 20;
        s.key_add = 21;
        s.key_remove = 22;
        line.stations = {s};
        start_session(QStringLiteral("R-2026"));
    }

    // What the session start does with the station record, the scale already seen empty.
    void start_session(const QString& reference) {
        vaha& s = line.stations[0];
        s.reference = reference;
        set_product(500, 20, 15);
        s.weigh_type = type_continuous;
        reload_statistics(*data, line.stations[0]);
        set_continuous_texts(s);
        s.acceptance_lot = 250; // first sample 30 (c 1, r 3), second 30
        set_acceptance_plan(s);
        s.running = true;
    }

    // The product's values and the thresholds the session start derives from them.
    void set_product(double qn, double tare, double pzo) {
        vaha& s = line.stations[0];
        s.qn = qn;
        s.tare = tare;
        s.pzo = pzo;
        s.zero_low = s.zero_value - std::fabs(s.zero_tolerance);
        s.zero_high = s.zero_value + std::fabs(s.zero_tolerance);
        s.range_low = s.qn + s.tare + s.zero_value - s.pzo - s.below_pzo_tolerance;
        s.range_high = s.above_qn_tolerance + s.qn + s.tare + s.zero_value;
    }

    std::vector<sent_command> weigh(std::initializer_list<double> readings) {
        for (double grams : readings) {
            receive_reading(terminal, grams);
        }
        run_ticks();
        // Every answer to a reading is one the terminal's operator waits for.
        EXPECT_EQ(rings.tx_queue.count(), 0);
        return take_answers();
    }

    vaha& station() { return line.stations[0]; }

    // The refreshes asked of the main window, without the event processing of each tick (how
    // many ticks the readings took depends on the tick's time budget).
    QStringList window_refreshes() const {
        QStringList refreshes = view.calls;
        refreshes.removeAll(QStringLiteral("events"));
        return refreshes;
    }
};

TEST_F(Evaluation, OnePackageIsWeighedOnceUntilTheScaleIsEmptied) {
    const std::vector<sent_command> sent = weigh({0, 510, 511, 0});

    const std::vector<stored_row> rows = stored_rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cislo, 0);
    EXPECT_EQ(rows[0].reference, "R-2026");
    EXPECT_EQ(rows[0].typ, 0);
    EXPECT_DOUBLE_EQ(rows[0].netto, 490);
    EXPECT_DOUBLE_EQ(rows[0].brutto, 510);
    EXPECT_DOUBLE_EQ(rows[0].prumer, 500);
    EXPECT_DOUBLE_EQ(rows[0].odchylka, 0);
    EXPECT_EQ(rows[0].regulace, 0);
    EXPECT_EQ(rows[0].datum_cas.time().second(), 0);

    // The mean falls from 500 to 490: the AL2 beep, then the summary. The emptied scale shows
    // the summary, which the terminal shows already: nothing more is sent.
    const std::vector<sent_command> expected{
        beep_command(terminal, al2),
        line_command(terminal, 1, pad("Poc. vazeni:1")),
        line_command(terminal, 2, pad("Odchylka:-10,00g")),
    };
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(station().weigh_state, state_ready);
    EXPECT_EQ(station().statistics.cont_count, 1);
    EXPECT_EQ(station().statistics.mean_net(), 490);
    EXPECT_EQ(window_refreshes(), QStringList({"values", "graph"}));
}

TEST_F(Evaluation, ASecondPackageWithoutAnEmptyScaleIsNotWeighed) {
    weigh({0, 510, 530});
    EXPECT_EQ(stored_rows().size(), 1u);
    EXPECT_EQ(station().weigh_state, state_taken);
}

TEST_F(Evaluation, AfterTheStartOnlyAPackagePutOnTheEmptiedScaleIsWeighed) {
    await_empty_scale(station());
    // The package left on the pan, read in range and out of it: no weighing, alarm or text.
    EXPECT_TRUE(weigh({510, 511, 700}).empty());
    EXPECT_TRUE(stored_rows().empty());
    EXPECT_FALSE(station().signal_on);
    // Seen empty: the display keeps what the start sent, and the next package counts.
    EXPECT_TRUE(weigh({0}).empty());
    EXPECT_EQ(station().weigh_state, state_ready);
    weigh({512});
    ASSERT_EQ(stored_rows().size(), 1u);
    EXPECT_DOUBLE_EQ(stored_rows()[0].netto, 492);
}

TEST_F(Evaluation, NetAtTheLowerLimitIsAnsweredAsUnderButNotCountedUnder) {
    const std::vector<sent_command> sent = weigh({505});
    const std::vector<sent_command> expected{
        beep_command(terminal, al1),
        line_command(terminal, 1, pad("Hmotnost je:")),
        line_command(terminal, 2, pad("pod toleranci")),
    };
    EXPECT_EQ(sent, expected);
    ASSERT_EQ(stored_rows().size(), 1u);
    EXPECT_DOUBLE_EQ(stored_rows()[0].netto, 485);
    EXPECT_EQ(station().statistics.cont_under, 0);
}

// T2 = Qn - 2 PZO is 470 g here. A package under it must not be sold: its own text and the
// alarm, in every weighing mode; it is stored like any other row.
struct t2_answer_case {
    std::int32_t weigh_type;
    double reading; // gross; the tare is 20 g
    const char* line2;
};

std::ostream& operator<<(std::ostream& out, const t2_answer_case& c) {
    return out << "type " << c.weigh_type << " reading " << c.reading;
}

class UnderT2Answer : public Evaluation, public testing::WithParamInterface<t2_answer_case> {};

TEST_P(UnderT2Answer, HasItsOwnTextAndTheAlarm) {
    const t2_answer_case& c = GetParam();
    station().weigh_type = c.weigh_type;
    const std::vector<sent_command> sent = weigh({c.reading});
    const std::vector<sent_command> expected{
        beep_command(terminal, al1),
        line_command(terminal, 1, pad("Hmotnost je:")),
        line_command(terminal, 2, pad(c.line2)),
    };
    EXPECT_EQ(sent, expected);
    ASSERT_EQ(stored_rows().size(), 1u);
    EXPECT_DOUBLE_EQ(stored_rows()[0].netto, c.reading - 20);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnderT2Answer,
    testing::Values(t2_answer_case{type_continuous, 490, "pod toleranci"},
                    t2_answer_case{type_continuous, 489.99, "POD T2 - VYRADIT"},
                    t2_answer_case{type_continuous, 456, "POD T2 - VYRADIT"},
                    t2_answer_case{type_first_sample, 489.99, "POD T2 - VYRADIT"},
                    t2_answer_case{type_second_sample, 470, "POD T2 - VYRADIT"}));

class LowerLimit : public Evaluation, public testing::WithParamInterface<test::lower_limit_case> {};

TEST_P(LowerLimit, IsJudgedOnTheStoredNetWeightAgainstTheExactLimit) {
    const test::lower_limit_case& c = GetParam();
    set_product(c.qn, c.tare, c.pzo);
    const std::vector<sent_command> sent = weigh({c.net + c.tare});
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front() == beep_command(terminal, al1), c.answered_under);
    EXPECT_EQ(sent.back() == line_command(terminal, 2, pad("pod toleranci")), c.answered_under);
    EXPECT_EQ(station().statistics.cont_under, c.counted_under);
    ASSERT_EQ(stored_rows().size(), 1u);
    EXPECT_EQ(stored_rows()[0].netto, c.net);
    EXPECT_EQ(station().net, c.net);

    // The rebuild from the stored row counts the same.
    station().statistics.cont_under = 0;
    reload_statistics(*data, line.stations[0]);
    EXPECT_EQ(station().statistics.cont_under, c.counted_under);
}

INSTANTIATE_TEST_SUITE_P(Table, LowerLimit, testing::ValuesIn(test::lower_limit_cases));

// A reading whose frame is shorter than eight data bytes, after the zero reading "    0.00" in
// a full frame. The frames are parsed and decoded as the link's receive thread does, with one
// parser whose payload buffer still holds the longer frame.
struct short_reading_case {
    const char* name;
    std::uint8_t dlc;
    std::string characters; // the data bytes the frame carries
    double gross;
};

std::ostream& operator<<(std::ostream& out, const short_reading_case& c) {
    return out << "dlc " << int{c.dlc} << " \"" << c.characters << '"';
}

class ShortReading : public Evaluation, public testing::WithParamInterface<short_reading_case> {
protected:
    // Terminal 6, code 11, extended, behind the flag byte with `dlc`.
    static std::vector<std::uint8_t> reading_image(std::uint8_t dlc, const std::string& text) {
        const std::uint32_t id =
            std::uint32_t{terminal_std_id} << 18 | terminal_ext_id(terminal, code_weight);
        std::vector<std::uint8_t> image{
            static_cast<std::uint8_t>(id >> 24), static_cast<std::uint8_t>(id >> 16),
            static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id),
            static_cast<std::uint8_t>(0x40 | dlc)};
        image.insert(image.end(), text.begin(), text.end());
        return image;
    }

    void receive_frames(const std::vector<std::vector<std::uint8_t>>& images) {
        frame_parser parser;
        for (const std::vector<std::uint8_t>& image : images) {
            const adapter_frame frame = encode_frame(frame_type_can, image);
            for (std::uint8_t b : frame.view()) {
                if (parser.receive_step(b)) {
                    ASSERT_TRUE(rings.rx_queue.push(decode_can_payload(parser.payload())));
                }
            }
        }
    }
};

TEST_P(ShortReading, IsReadFromTheBytesItsFrameCarries) {
    const short_reading_case& c = GetParam();
    set_product(50, 2, 4.5); // accepted range -2.5 .. 152
    receive_frames({reading_image(8, "    0.00"), reading_image(c.dlc, c.characters)});
    run_ticks();
    const std::vector<stored_row> rows = stored_rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0].brutto, c.gross);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShortReading,
    testing::Values(short_reading_case{"four_characters", 4, "  52", 52},
                    short_reading_case{"four_characters_of_eight_announced", 8, "  52", 52},
                    short_reading_case{"three_characters", 3, " 51", 51},
                    short_reading_case{"four_of_eight_characters_sent", 4, "  520.00", 52}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Evaluation, ReadingsAtTheRangeBoundsAreOutOfRange) {
    for (double reading : {455.0, 620.0}) {
        const std::vector<sent_command> sent = weigh({reading, 0});
        // The beep goes before any display text of the answer.
        const std::vector<sent_command> expected{
            beep_command(terminal, al1),
            line_command(terminal, 1, pad("Hmotnost je:")),
            line_command(terminal, 2, pad("mimo rozsah")),
            signal_command(terminal, true),
            line_command(terminal, 1, pad("Poc. vazeni:0")),
            line_command(terminal, 2, pad("Odchylka:0,00g")),
        };
        EXPECT_EQ(sent, expected) << reading;
        EXPECT_TRUE(station().signal_on);
    }
    EXPECT_TRUE(stored_rows().empty());
    EXPECT_FALSE(view.calls.contains(QStringLiteral("values")));
    EXPECT_EQ(station().out_of_range_count, 2);
}

TEST_F(Evaluation, AnOutOfRangePackageIsCountedOnceWhateverItsReadings) {
    weigh({700, 705, 698, 0, 510, 0, 300, 0});
    EXPECT_EQ(station().out_of_range_count, 2);
    EXPECT_EQ(stored_rows().size(), 1u);
}

TEST_F(Evaluation, TheZeroBandBoundIsOutsideTheBand) {
    weigh({510});
    const std::vector<sent_command> sent = weigh({2});
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(station().weigh_state, state_taken);
}

TEST_F(Evaluation, FirstWeighingAboveQnIsAnsweredOk) {
    const std::vector<sent_command> sent = weigh({521});
    const std::vector<sent_command> expected{
        beep_command(terminal, ok),
        line_command(terminal, 1, pad("Poc. vazeni:1")),
        line_command(terminal, 2, pad("Odchylka:1,00g")),
    };
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(station().statistics.mean_dev(station().qn), 1);
}

TEST_F(Evaluation, ReadingsOfAStoppedStationAreIgnored) {
    station().running = false;
    const vaha before = station();
    EXPECT_TRUE(weigh({510, 0, 700}).empty());
    vaha expected = before;
    expected.missed_polls = 0;
    EXPECT_EQ(station(), expected);
    EXPECT_TRUE(stored_rows().empty());
}

TEST_F(Evaluation, AcceptanceWeighingWaitsForTheTerminalsConfirmation) {
    station().wait_confirmation = true;
    station().weigh_type = type_first_sample;

    weigh({510});
    EXPECT_TRUE(stored_rows().empty());
    EXPECT_EQ(station().weigh_state, state_ready);
    EXPECT_DOUBLE_EQ(station().last_gross, 510);
    EXPECT_TRUE(station().confirmation_pending);

    receive_confirmation(terminal);
    const std::vector<sent_command> sent = weigh({511});
    ASSERT_EQ(stored_rows().size(), 1u);
    EXPECT_FALSE(station().confirmation_pending);
    EXPECT_EQ(stored_rows()[0].typ, 1);
    EXPECT_FALSE(station().confirmed);
    const std::vector<sent_command> expected{
        beep_command(terminal, ok),
        line_command(terminal, 1, pad("Navazky c.1")),
        line_command(terminal, 2, pad("Pocet 1 z 30")),
    };
    EXPECT_EQ(sent, expected);

    // The confirmation was used up: the next package waits again.
    weigh({0, 512});
    EXPECT_EQ(stored_rows().size(), 1u);
    EXPECT_TRUE(station().confirmation_pending);
    // Taken off unconfirmed: nothing waits any more.
    weigh({0});
    EXPECT_FALSE(station().confirmation_pending);
}

TEST_F(Evaluation, ConfirmationWhileTheScaleIsEmptyHoldsForTheNextPackage) {
    station().wait_confirmation = true;
    station().weigh_type = type_first_sample;
    receive_confirmation(terminal);
    weigh({0, 0, 510});
    EXPECT_EQ(stored_rows().size(), 1u);
}

TEST_F(Evaluation, ContinuousWeighingNeedsNoConfirmation) {
    station().wait_confirmation = true;
    weigh({510});
    EXPECT_EQ(stored_rows().size(), 1u);
}

// The thirtieth weighing of the first sample (n 30, c 1, r 3), a good one, after 29 weighings
// of which `defects` were under the limit.
struct sample_end_case {
    int defects;
    bool turns_to_second;
};

class FirstSampleEnd : public Evaluation, public testing::WithParamInterface<sample_end_case> {};

TEST_P(FirstSampleEnd, TurnsToTheSecondSampleOnlyWhenUndecided) {
    const sample_end_case& c = GetParam();
    station().weigh_type = type_first_sample;
    for (int i = 0; i < 29; ++i) {
        weigh({i < c.defects ? 490.0 : 510.0, 0}); // net 470 is a defect, 490 is not
    }
    ASSERT_EQ(station().samples[0].taken, 29);
    const std::vector<sent_command> sent = weigh({510});
    EXPECT_EQ(station().samples[0].taken, 30);
    EXPECT_EQ(station().samples[0].defects, c.defects);

    // Only the halves that change go to the terminal.
    std::vector<sent_command> expected{beep_command(terminal, ok)};
    if (c.turns_to_second) {
        EXPECT_EQ(station().weigh_type, type_second_sample);
        expected.push_back(half_command(terminal, 4, QStringLiteral("c.2     ")));
        expected.push_back(line_command(terminal, 2, pad("Pocet 0 z 30")));
    } else {
        EXPECT_EQ(station().weigh_type, type_first_sample);
        expected.push_back(beep_command(terminal, al3));
        expected.push_back(half_command(terminal, 5, QStringLiteral("Pocet 30")));
    }
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(display_of(terminal),
              (std::array{pad(c.turns_to_second ? "Navazky c.2" : "Navazky c.1"),
                          pad(c.turns_to_second ? "Pocet 0 z 30" : "Pocet 30 z 30")}));

    // A decided sample stores nothing more; an undecided one goes on with the second sample.
    weigh({0, 510});
    EXPECT_EQ(stored_rows().size(), c.turns_to_second ? 31u : 30u);
}

INSTANTIATE_TEST_SUITE_P(Table, FirstSampleEnd,
                         testing::Values(sample_end_case{0, false}, sample_end_case{1, false},
                                         sample_end_case{2, true}, sample_end_case{3, false},
                                         sample_end_case{5, false}));

TEST_F(Evaluation, UnderweightAcceptanceWeighingSoundsOnlyTheAlarm) {
    station().weigh_type = type_first_sample;
    station().samples[0].taken = 29;
    const std::vector<sent_command> sent = weigh({490});
    const std::vector<sent_command> expected{
        beep_command(terminal, al1),
        line_command(terminal, 1, pad("Hmotnost je:")),
        line_command(terminal, 2, pad("pod toleranci")),
    };
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(station().samples[0].taken, 30);
}

TEST_F(Evaluation, CompleteSecondSampleStoresNothingMore) {
    station().weigh_type = type_second_sample;
    station().samples[1].taken = 29;
    weigh({510, 0, 510});
    EXPECT_EQ(stored_rows().size(), 1u);
    EXPECT_EQ(station().samples[1].taken, 30);
    EXPECT_EQ(display_of(terminal)[1], pad("Pocet 30 z 30"));
    EXPECT_EQ(station().weigh_type, type_second_sample);
}

TEST_F(Evaluation, RegulationMarkWaitsForTheNextContinuousWeighing) {
    receive_key(terminal, 21);
    weigh({});
    receive_key(terminal, 20); // to the first sample
    weigh({510, 0});
    receive_key(terminal, 20); // back to continuous
    weigh({511, 0, 512, 0});

    const std::vector<stored_row> rows = stored_rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].typ, 1);
    EXPECT_EQ(rows[0].regulace, 0);
    EXPECT_EQ(rows[1].typ, 0);
    EXPECT_EQ(rows[1].regulace, 1);
    EXPECT_EQ(rows[2].regulace, 0);
    // Each type counts its own weighings from 0.
    EXPECT_EQ(rows[0].cislo, 0);
    EXPECT_EQ(rows[1].cislo, 0);
    EXPECT_EQ(rows[2].cislo, 1);
}

TEST_F(Evaluation, AnotherStationsWeighingRefreshesThePanelButNotTheGraph) {
    vaha other = station();
    other.can_id = terminal + 1;
    line.stations.push_back(other);
    receive_reading(terminal + 1, 510);
    run_ticks();
    EXPECT_EQ(window_refreshes(), QStringList({"values"}));
    EXPECT_EQ(line.stations[1].statistics.cont_count, 1);
    EXPECT_EQ(station().statistics.cont_count, 0);
}

TEST(ContinuousTexts, TheCountKeepsAllItsDigitsOnTheDisplay) {
    struct count_case {
        std::int32_t count;
        const char* line1;
    };
    for (const count_case& c :
         {count_case{0, "Poc. vazeni:0"}, count_case{9999, "Poc. vazeni:9999"},
          count_case{10000, "Poc.vazeni:10000"}, count_case{123456, "Poc.vazeni123456"}}) {
        vaha v;
        v.statistics.cont_count = c.count;
        set_continuous_texts(v);
        EXPECT_EQ(v.line1_text, QString::fromLatin1(c.line1)) << c.count;
    }
}

} // namespace
} // namespace quilm
