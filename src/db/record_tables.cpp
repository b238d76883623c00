// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/record_tables.h"

namespace quilm {

// Holds two fixed lists of table names, each built on its first call and then shared by reference;
// is_record_table searches the first, so a table added there is recognised too.
const QStringList& record_tables() {
    static const QStringList tables{
        QStringLiteral("vazeni"),         QStringLiteral("vazeni_hlavicka"),
        QStringLiteral("hlavicka_linky"), QStringLiteral("vazeni_poradi"),
        QStringLiteral("pecete"),         QStringLiteral("udalosti"),
    };
    return tables;
}

const QStringList& master_data_tables() {
    static const QStringList tables{QStringLiteral("vyrobky"), QStringLiteral("osoby"),
                                    QStringLiteral("Program_nastaveni"),
                                    QStringLiteral("Vahy_nastaveni")};
    return tables;
}

bool is_record_table(QStringView name) {
    for (const QString& table : record_tables()) {
        // The whole name must match: PECETE is found, but main.pecete or a name still in quotes is
        // not.
        if (name.compare(table, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace quilm
