// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../sealed_records.h"
#include "database_fixture.h"

#include "db/reader_connection.h"
#include "db/session_check.h"

namespace quilm::test {

// A database whose records are sealed from the start (unless a test starts sealing itself),
// and a check of a session through a reader connection of its own.
template <typename Base>
class sealed_fixture : public database_fixture<Base> {
public:
    void start(test_engine engine) {
        this->open(engine);
        if (this->data && sealed_from_the_start) {
            this->data->start_sealing(key);
        }
    }

    void store_header(const QString& reference, const QDateTime& when) {
        store_sealed_header(*this->data, reference, when);
    }
    void store_sealed_weighing(const QString& reference, int type, int number, double netto,
                               const QDateTime& when = this_minute()) {
        test::store_sealed_weighing(*this->data, reference, type, number, netto, when);
    }
    void store_session(const QString& reference) { store_sealed_session(*this->data, reference); }

    chain_verdict check(const QString& reference, const seal_key* with) {
        reader_connection reader(this->data->reader_engine());
        const cancel_flag go_on{false};
        return check_session(reader, with, reference, go_on);
    }
    chain_verdict check(const QString& reference) { return check(reference, &key); }

    void run(const QString& sql) { this->data->Obecne_dotazy.open(sql); }

    seal_key key = seal_key::generate();
    // Whether start() begins sealing, as on a new database; else the test begins it.
    bool sealed_from_the_start = true;
};

// Cases on SQLite, whose rows a test can move by their rowid.
class sealed_database_test : public sealed_fixture<::testing::Test> {
public:
    void SetUp() override { start(test_engine::sqlite); }
};

} // namespace quilm::test
