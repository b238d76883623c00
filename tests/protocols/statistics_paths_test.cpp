// SPDX-License-Identifier: GPL-3.0-or-later
// One session's weighings counted the three ways the program counts them: by the station while it
// weighs, by the statistics rebuild from the stored rows, and by the protocols window from the
// rows it reads, in the order stored and in other orders. The counts, the sum of the net weights,
// the mean and its deviation must be the same to the last bit on every path.
#include "../stations/lower_limit_cases.h"

#include "core/decimal_units.h"
#include "core/formats.h"
#include "db/data_modul.h"
#include "db/database_location.h"
#include "protocols/weighing_statistics.h"
#include "stations/legal_rules.h"
#include "stations/weighing_records.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace quilm;

namespace {

struct weighing {
    std::int32_t type;
    double net;
};

struct session_case {
    std::string name;
    double qn;
    double pzo;
    std::vector<weighing> weighings;
    std::int32_t continuous_under; // as the lower limit table counts them
};

// Every net of the lower limit table, as a continuous weighing and as one of each sample, in
// sessions of the table's products.
std::vector<session_case> lower_limit_sessions() {
    std::vector<session_case> sessions;
    for (const test::lower_limit_case& c : test::lower_limit_cases) {
        auto same_product = [&c](const session_case& s) { return s.qn == c.qn && s.pzo == c.pzo; };
        auto found = std::find_if(sessions.begin(), sessions.end(), same_product);
        if (found == sessions.end()) {
            std::ostringstream name;
            name << "Qn " << c.qn << " PZO " << c.pzo;
            sessions.push_back({name.str(), c.qn, c.pzo, {}, 0});
            found = sessions.end() - 1;
        }
        found->weighings.insert(
            found->weighings.end(),
            {{type_continuous, c.net}, {type_first_sample, c.net}, {type_second_sample, c.net}});
        found->continuous_under += c.counted_under;
    }
    return sessions;
}

// Nets whose sum in grams depends on the order they are added in (2963.9900000000002 one after
// the other), and a long session of nets spread over 480..520 g.
std::vector<session_case> order_sensitive_sessions() {
    session_case short_one{"six nets", 500, 15, {}, 1};
    for (double net : {492.95, 486.03, 506.04, 482.9, 501.44, 494.63}) {
        short_one.weighings.push_back({type_continuous, net});
        short_one.weighings.push_back({type_first_sample, 500});
    }
    session_case long_one{"two thousand nets", 500, 15, {}, 0};
    std::mt19937 random(7);
    std::uniform_int_distribution<int> cents(48'000, 52'000);
    for (int i = 0; i < 2000; ++i) {
        const int net = cents(random);
        long_one.weighings.push_back(
            {i % 9 == 0 ? type_first_sample : type_continuous, net / 100.0});
        if (i % 9 != 0 && net < 48'500) {
            ++long_one.continuous_under;
        }
    }
    return {short_one, long_one};
}

std::vector<session_case> all_sessions() {
    std::vector<session_case> sessions = lower_limit_sessions();
    for (session_case& s : order_sensitive_sessions()) {
        sessions.push_back(std::move(s));
    }
    return sessions;
}

// What the three paths must agree on.
struct counted_figures {
    running_statistics statistics;
    std::int32_t first_taken = 0;
    std::int32_t first_defects = 0;
    std::int32_t second_taken = 0;
    std::int32_t second_defects = 0;

    bool operator==(const counted_figures&) const = default;
};

std::ostream& operator<<(std::ostream& out, const counted_figures& f) {
    return out << f.statistics << " first " << f.first_taken << "/" << f.first_defects << " second "
               << f.second_taken << "/" << f.second_defects;
}

// Every continuous figure, the extremes included, follows one rule on every path.
counted_figures figures_of(const vaha& s) {
    return {s.statistics, s.samples[0].taken, s.samples[0].defects, s.samples[1].taken,
            s.samples[1].defects};
}

// The three paths on a database of their own.
class counting_paths {
public:
    counting_paths() {
        EXPECT_TRUE(dir_.isValid());
        database_location where;
        where.name = dir_.filePath(QStringLiteral("quilm.db"));
        data_ = std::make_unique<TData_modul>(where, 1);
    }

    static vaha session_start(double qn, double pzo) {
        vaha s;
        s.reference = QStringLiteral("P-1");
        s.qn = qn;
        s.pzo = pzo;
        return s;
    }

    // The station stores and counts each weighing as it is taken.
    vaha weighed_live(double qn, double pzo, const std::vector<weighing>& weighings) {
        vaha s = session_start(qn, pzo);
        reload_statistics(*data_, s);
        for (const weighing& w : weighings) {
            s.weigh_type = w.type;
            s.net = round_to_cents(w.net);
            s.brutto = s.net + 20;
            store_weighing(*data_, s);
            update_statistics(s);
        }
        return s;
    }

    // A session started again on its reference counts the stored rows anew.
    vaha rebuilt(double qn, double pzo) {
        vaha s = session_start(qn, pzo);
        reload_statistics(*data_, s);
        return s;
    }

    weighing_rows stored_rows() {
        QSqlQuery query(data_->database());
        EXPECT_TRUE(query.exec(QStringLiteral("select Typ_vazeni, Netto, Datum_cas, "
                                              "Regulacni_zaznam from vazeni order by rowid")));
        weighing_rows rows;
        while (query.next()) {
            rows.push_back({query.value(0).toInt(), query.value(1).toDouble(),
                            days_from_date_time(query.value(2).toDateTime()),
                            query.value(3).toInt()});
        }
        return rows;
    }

    // What the protocols window counts from the rows it reads.
    static vaha evaluated(double qn, double pzo, const weighing_rows& rows) {
        protocol_evaluation evaluation;
        evaluation.evaluated_session = session_start(qn, pzo);
        compute_weighing_statistics(evaluation, rows);
        return evaluation.evaluated_session;
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<TData_modul> data_;
};

class statistics_paths : public testing::TestWithParam<session_case> {
protected:
    counting_paths paths;
};

TEST_P(statistics_paths, live_rebuilt_and_protocol_figures_are_equal) {
    const session_case& c = GetParam();
    const vaha live = paths.weighed_live(c.qn, c.pzo, c.weighings);
    const counted_figures expected = figures_of(live);
    EXPECT_EQ(live.statistics.cont_under, c.continuous_under);

    EXPECT_EQ(figures_of(paths.rebuilt(c.qn, c.pzo)), expected);

    weighing_rows rows = paths.stored_rows();
    ASSERT_EQ(rows.size(), c.weighings.size());
    const auto evaluated = [&] { return figures_of(paths.evaluated(c.qn, c.pzo, rows)); };
    EXPECT_EQ(evaluated(), expected) << "in the order stored";
    std::reverse(rows.begin(), rows.end());
    EXPECT_EQ(evaluated(), expected) << "in reverse";
    std::sort(rows.begin(), rows.end(),
              [](const stored_weighing& a, const stored_weighing& b) { return a.net < b.net; });
    EXPECT_EQ(evaluated(), expected) << "by weight";
}

INSTANTIATE_TEST_SUITE_P(sessions, statistics_paths, testing::ValuesIn(all_sessions()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

// Sessions of Qn 500 g, PZO 15 g (T1 485 g, T2 470 g) with the figures of the rules for
// prepackages worked out by hand; every session also has a first-sample weighing under T2,
// which the continuous figures leave out.
struct e_rules_case {
    const char* name;
    std::vector<std::pair<int, double>> continuous; // how many of which net
    std::int32_t under_t1;
    std::int32_t under_t2;
    std::optional<double> s; // sqrt((n * sum of x^2 - (sum of x)^2) / (n (n - 1)))
    double share_percent;
    e_verdict verdict;
};

std::ostream& operator<<(std::ostream& out, const e_rules_case& c) {
    return out << c.name;
}

class e_rules_paths : public testing::TestWithParam<e_rules_case> {
protected:
    counting_paths paths;
};

TEST_P(e_rules_paths, every_path_gives_the_hand_worked_figures) {
    const e_rules_case& c = GetParam();
    std::vector<weighing> weighings{{type_first_sample, 460}};
    for (const auto& [times, net] : c.continuous)
        weighings.insert(weighings.end(), static_cast<std::size_t>(times), {type_continuous, net});
    const vaha live = paths.weighed_live(500, 15, weighings);
    const vaha rebuilt = paths.rebuilt(500, 15);
    const vaha evaluated = paths.evaluated(500, 15, paths.stored_rows());
    for (const auto& [path, session] :
         {std::pair{"live", &live}, {"rebuilt", &rebuilt}, {"protocol", &evaluated}}) {
        SCOPED_TRACE(path);
        const running_statistics& figures = session->statistics;
        EXPECT_EQ(figures.cont_under, c.under_t1);
        EXPECT_EQ(figures.cont_under_t2, c.under_t2);
        const std::optional<double> s = sample_standard_deviation(figures);
        ASSERT_EQ(s.has_value(), c.s.has_value());
        if (s) {
            EXPECT_NEAR(*s, *c.s, 1e-12);
        }
        EXPECT_DOUBLE_EQ(share_under_t1_percent(figures), c.share_percent);
        EXPECT_EQ(judge_e_rules(figures, 500), c.verdict);
    }
    EXPECT_EQ(live.statistics, rebuilt.statistics);
    EXPECT_EQ(live.statistics, evaluated.statistics);
}

INSTANTIATE_TEST_SUITE_P(
    sessions, e_rules_paths,
    testing::Values(
        e_rules_case{"equal_weights", {{30, 500}}, 0, 0, 0.0, 0, {e_state::met}},
        // One of 40 under T1 is exactly 2.5 %; it is also under T2.
        e_rules_case{"one_under_t2",
                     {{39, 501}, {1, 469.99}},
                     1,
                     1,
                     4.903111512091072,
                     2.5,
                     {e_state::failed, false, false, true}},
        e_rules_case{
            "exactly_at_t2", {{39, 501}, {1, 470}}, 1, 0, 4.901530373260988, 2.5, {e_state::met}},
        e_rules_case{"share_exactly_2_5_percent",
                     {{78, 501}, {2, 484.99}},
                     2,
                     0,
                     2.5153307027712673,
                     2.5,
                     {e_state::met}},
        // Mean exactly 500; the squared deviations sum to 30: s = sqrt(30 / 29).
        e_rules_case{
            "mean_exactly_qn", {{15, 499}, {15, 501}}, 0, 0, 1.0170952554312156, 0, {e_state::met}},
        // 29 packages: not judged yet, although one is under T1.
        e_rules_case{"fewer_than_30",
                     {{28, 500}, {1, 480}},
                     1,
                     0,
                     3.713906763541037,
                     100.0 / 29,
                     {e_state::too_few}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
