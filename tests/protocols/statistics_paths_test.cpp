// SPDX-License-Identifier: GPL-3.0-or-later
// One session's weighings counted the three ways the program counts them: by the station while it
// weighs, by the statistics rebuild from the stored rows, and by the protocols window from the
// rows it reads, in the order stored and in other orders. The counts, the sum of the net weights,
// the mean and its deviation must be the same to the last bit on every path.
#include "../stations/lower_limit_cases.h"

#include "db/data_modul.h"
#include "db/database_location.h"
#include "protocols/weighing_statistics.h"
#include "stations/formats.h"
#include "stations/weighing_records.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

// The extremes follow each path's own rule (the station's start at Qn and take every type, the
// protocol's take only continuous rows), so they are left out here.
counted_figures figures_of(const vaha& s) {
    running_statistics counted = s.statistics;
    counted.min_net = counted.max_net = 0;
    return {counted, s.samples[0].taken, s.samples[0].defects, s.samples[1].taken,
            s.samples[1].defects};
}

class statistics_paths : public testing::TestWithParam<session_case> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        database_location where;
        where.name = dir.filePath(QStringLiteral("quilm.db"));
        data = std::make_unique<TData_modul>(where, 1);
    }

    vaha session_start() const {
        vaha s;
        s.reference = QStringLiteral("P-1");
        s.qn = GetParam().qn;
        s.pzo = GetParam().pzo;
        s.statistics = running_statistics::at_nominal(s.qn);
        return s;
    }

    // The station stores and counts each weighing as it is taken.
    vaha weighed_live() {
        vaha s = session_start();
        reload_statistics(*data, s);
        for (const weighing& w : GetParam().weighings) {
            s.weigh_type = w.type;
            s.net = round_to_cents(w.net);
            s.brutto = s.net + 20;
            store_weighing(*data, s);
            update_statistics(s);
        }
        return s;
    }

    weighing_rows stored_rows() {
        QSqlQuery query(data->database());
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

    counted_figures evaluated(const weighing_rows& rows) const {
        protocol_evaluation evaluation;
        evaluation.evaluated_session = session_start();
        compute_weighing_statistics(evaluation, rows);
        return figures_of(evaluation.evaluated_session);
    }

    QTemporaryDir dir;
    std::unique_ptr<TData_modul> data;
};

TEST_P(statistics_paths, live_rebuilt_and_protocol_figures_are_equal) {
    const vaha live = weighed_live();
    const counted_figures expected = figures_of(live);
    EXPECT_EQ(live.statistics.cont_under, GetParam().continuous_under);

    vaha rebuilt = session_start();
    reload_statistics(*data, rebuilt);
    EXPECT_EQ(figures_of(rebuilt), expected);

    weighing_rows rows = stored_rows();
    ASSERT_EQ(rows.size(), GetParam().weighings.size());
    EXPECT_EQ(evaluated(rows), expected) << "in the order stored";
    std::reverse(rows.begin(), rows.end());
    EXPECT_EQ(evaluated(rows), expected) << "in reverse";
    std::sort(rows.begin(), rows.end(),
              [](const stored_weighing& a, const stored_weighing& b) { return a.net < b.net; });
    EXPECT_EQ(evaluated(rows), expected) << "by weight";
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

} // namespace
