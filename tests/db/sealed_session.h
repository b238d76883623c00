// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../sealed_records.h"
#include "database_fixture.h"

#include "db/reader_connection.h"
#include "db/session_check.h"

namespace quilm::test {

// A database whose records are sealed from the start (unless a test starts sealing itself),
// and a check of a session through a reader connection of its own.
class sealed_database_test : public database_test {
public:
    void SetUp() override {
        database_test::SetUp();
        if (sealed_from_the_start) {
            data->start_sealing(key);
        }
    }

    void store_header(const QString& reference, const QDateTime& when) {
        store_sealed_header(*data, reference, when);
    }
    void store_sealed_weighing(const QString& reference, int type, int number, double netto,
                               const QDateTime& when = this_minute()) {
        test::store_sealed_weighing(*data, reference, type, number, netto, when);
    }
    void store_session(const QString& reference) { store_sealed_session(*data, reference); }

    chain_verdict check(const QString& reference, const seal_key* with) {
        return check_session(data->location(), with, reference);
    }
    chain_verdict check(const QString& reference) { return check(reference, &key); }

    void run(const QString& sql) { data->Obecne_dotazy.open(sql); }

    seal_key key = seal_key::generate();
    // Whether SetUp starts sealing, as on a new database; else the test starts it.
    bool sealed_from_the_start = true;
};

} // namespace quilm::test
