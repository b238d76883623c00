// SPDX-License-Identifier: GPL-3.0-or-later
// A PostgreSQL cluster of one test's own, from scripts/pg-test-server, which the test may stop
// and start again (an outage) without disturbing the tests that share the common test server.
#pragma once

#include "db/database_location.h"

#include <QString>
#include <QTemporaryDir>

namespace quilm::test {

class own_test_server {
public:
    // Starts a new cluster; std::runtime_error with the script's report when it cannot (no
    // PostgreSQL server installed, for instance).
    own_test_server();
    // Stops the cluster and deletes it.
    ~own_test_server();
    own_test_server(const own_test_server&) = delete;
    own_test_server& operator=(const own_test_server&) = delete;

    // The cluster's empty database "postgres" as the superuser.
    const database_location& location() const { return location_; }

    // Stops the server as an outage does (every connection is cut); its data stay.
    void pause();
    // Starts it again on the same data and socket.
    void resume();

private:
    QString run(const QString& command);

    QTemporaryDir state_;
    database_location location_;
};

} // namespace quilm::test
