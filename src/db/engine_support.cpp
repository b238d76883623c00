// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/engine_support.h"

#include "db/database_error.h"
#include "db/schema.h"
#include "db/sql_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QStringList>
#include <filesystem>
#include <system_error>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(engine_support)
};

} // namespace

void create_schema(QSqlDatabase& db, const new_database& what, std::int32_t program_number) {
    // Tables, extra statements and the row run in this order inside one lambda: the row needs its
    // table, and an exception from any step ends the whole transaction.
    run_in_transaction(db, [&] {
        for (const char* statement : schema::tables) {
            // replace puts the engine's key definition at each %1 and leaves a statement without
            // one as it is.
            execute(db, QString::fromUtf8(statement).replace(QStringLiteral("%1"), what.auto_key));
        }
        for (const QString& statement : what.extra) {
            execute(db, statement);
        }
        QSqlQuery row(db);
        prepare(row, QString::fromUtf8(schema::insert_program_row));
        row.bindValue(QStringLiteral(":program"), program_number);
        row.bindValue(QStringLiteral(":port"), QString::fromUtf8(schema::default_com_port));
        row.bindValue(QStringLiteral(":xls_folder"), what.folder);
        row.bindValue(QStringLiteral(":bmp_folder"), what.folder);
        row.bindValue(QStringLiteral(":backup_folder"), what.folder);
        row.bindValue(QStringLiteral(":database_file"), what.database_file);
        execute(row);
    });
}

void replace_file(const QString& target, const std::function<void(const QString&)>& write) {
    // The partial file stands in the target's own folder, so the rename stays within one file
    // system and swaps the name in a single step.
    const QString partial = target + QStringLiteral(".part");
    // A partial file left by an interrupted run would otherwise still be there when write starts.
    QFile::remove(partial);
    try {
        write(partial);
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(partial).toStdString(),
                                QFile::encodeName(target).toStdString(), error);
        // Thrown inside the try, so a failed rename also takes the partial file away below.
        if (error) {
            throw database_error(context::tr("Soubor %1 nelze zapsat: %2")
                                     .arg(target, QString::fromStdString(error.message())));
        }
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
}

bool has_table(const QSqlDatabase& db, const QString& table) {
    // tables() is asked anew at each call and by default lists tables without views.
    return db.tables().contains(table, Qt::CaseInsensitive);
}

} // namespace quilm
