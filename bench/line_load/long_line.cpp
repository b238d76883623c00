// SPDX-License-Identifier: GPL-3.0-or-later
#include "long_line.h"

#include "console_fixture.h"
#include "line_run.h"
#include "long_sessions.h"

#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <stdexcept>

namespace quilm::testing {
namespace {

// Owns the temporary folder together with the database in it: QTemporaryDir deletes the folder
// when this object is destroyed, so a location handed out is usable only as long as the object
// lives.
class long_line_database {
public:
    long_line_database() {
        where_.name = folder_.filePath(QStringLiteral("long_line.db"));
        console_fixture seeding(where_);
        const int product = seeding.add_product(QStringLiteral("Mouka"));
        seeding.add_worker(QStringLiteral("Jan"), QStringLiteral("Novák"));
        QStringList references;
        for (int node = 1; node <= terminal_count; ++node) {
            seeding.add_scale(node, node);
            seeding.add_header(long_reference(node), node, product, 1, QStringLiteral("S-1"), 100);
            references << long_reference(node);
        }
        // What the protocol's header shows besides what a START stores.
        QSqlQuery header(seeding.data().database());
        // There is no where clause, so the update completes each header just added; scale 3 gets
        // the description "Linka 3".
        if (!header.exec(QStringLiteral(
                "update vazeni_hlavicka set Popis_vahy = 'Linka ' || cislo_vahy, Kod_EAN = '859', "
                "Tara = 20, PZO = 15, Osoba_jmeno = 'Jan', Osoba_prijmeni = 'Novák'")))
            throw std::runtime_error("the session headers were not completed");
        // The row number modulo 14 is an index into references: row 0 goes to ZATEZ-1, row 13 to
        // ZATEZ-14 and row 14 to ZATEZ-1 again, a million rows for each session.
        bench::seed_weighings(seeding.data().database(), references,
                              long_session_rows * terminal_count, [](int row) {
                                  return bench::seeded_row{row % terminal_count, 0};
                              });
    }

    const database_location& location() const { return where_; }

private:
    QTemporaryDir folder_;
    database_location where_;
};

} // namespace

QString long_reference(int node) {
    return QStringLiteral("ZATEZ-%1").arg(node);
}

const database_location& long_line() {
    // A static local is built by the first call and destroyed at program exit. If the constructor
    // throws, the next call tries again.
    static const long_line_database database;
    return database.location();
}

} // namespace quilm::testing
