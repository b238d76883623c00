// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/seals.h"

#include "db/database_error.h"
#include "db/schema.h"
#include "db/seal_text.h"
#include "db/sql_support.h"

#include <QSqlRecord>

#include <algorithm>

namespace quilm {
namespace {

const QString select_last_link = QStringLiteral(
    "SELECT poradi, pecet FROM pecete WHERE reference = :reference AND druh < 2 AND poradi = "
    "(SELECT MAX(poradi) FROM pecete WHERE reference = :same_reference AND druh < 2)");
const QString insert_seal_row = QStringLiteral(
    "INSERT INTO pecete (druh, reference, Typ_vazeni, Cislo_vazeni, poradi, cas, pecet) "
    "VALUES (:druh, :reference, :typ, :cislo, :poradi, :cas, :pecet)");
const QString select_marks =
    QStringLiteral("SELECT cas, pecet FROM pecete WHERE druh = 2");

QString session_chain(const QString& reference) {
    return QStringLiteral("vazeni:") + reference;
}

bool has_table(const QSqlDatabase& db, const QString& name) {
    const QStringList tables = db.tables();
    return std::any_of(tables.cbegin(), tables.cend(), [&](const QString& table) {
        return table.compare(name, Qt::CaseInsensitive) == 0;
    });
}

QVariant column_value(const bound_values& row, const char* column) {
    const QString name = placeholder(QString::fromLatin1(column));
    for (const auto& [bound, value] : row) {
        if (placeholder(bound).compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    throw database_error(QStringLiteral("Pečeť: chybí hodnota sloupce %1.").arg(name.mid(1)));
}

template <typename Columns>
std::string text_of(std::string_view kind, const Columns& columns, const bound_values& row) {
    sealed_text text(kind);
    for (const sealed_column& column : columns) {
        text.add(column.kind, column_value(row, column.name));
    }
    return text.bytes();
}

} // namespace

chain_link chain_memory::after(const QString& chain, const chain_link& stored) const {
    const auto written = last_.find(chain);
    if (written == last_.end() || written->second.place < stored.place) {
        return stored;
    }
    return written->second;
}

void chain_memory::remember(const QString& chain, const chain_link& link) {
    last_[chain] = link;
}

void create_missing_seal_tables(QSqlDatabase& db) {
    // The statements come in pairs: a table and its index.
    for (std::size_t i = 0; i + 1 < schema::seal_tables.size(); i += 2) {
        const QString table = QString::fromUtf8(schema::seal_tables[i]);
        const QString name = table.section(u' ', 2, 2);
        if (!has_table(db, name)) {
            execute(db, table);
            execute(db, QString::fromUtf8(schema::seal_tables[i + 1]));
        }
    }
}

std::string sealed_row_text(record_kind kind, const bound_values& row) {
    if (kind == record_kind::header) {
        return text_of("vazeni_hlavicka", header_columns, row);
    }
    return text_of("vazeni", weighing_columns, row);
}

std::string sealing_start_text(const QDateTime& when) {
    sealed_text text("pecete_zacatek");
    text.add(value_kind::time, QVariant(when));
    return text.bytes();
}

QByteArray seal_from_hex(std::string_view hex) {
    if (hex.size() != 2 * 32) {
        return {};
    }
    const QByteArray bytes =
        QByteArray::fromHex(QByteArray(hex.data(), static_cast<qsizetype>(hex.size())));
    return bytes.size() == 32 ? bytes : QByteArray();
}

record_seals::record_seals(const QSqlDatabase& db, const database_engine& engine)
    : db_(db)
    , engine_(engine)
    , last_link_(db_)
    , insert_(db_) {}

bool record_seals::start(seal_key key) {
    key_ = std::move(key);
    QSqlQuery marks(db_);
    marks.setForwardOnly(true);
    if (!marks.exec(select_marks)) {
        throw_sql_error(marks.lastError());
    }
    while (marks.next()) {
        const QDateTime when = marks.value(0).toDateTime();
        const QByteArray stored = seal_from_hex(marks.value(1).toString().toStdString());
        if (!stored.isEmpty() && seal_of(*key_, sealing_start_text(when), {}) == stored) {
            return false;
        }
    }
    marks.finish();
    // Whole seconds: the mark is compared with stored dates in their sealed form.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime when(now.date(), QTime(now.time().hour(), now.time().minute(),
                                           now.time().second()));
    QSqlQuery mark(db_);
    prepare(mark, insert_seal_row);
    mark.bindValue(QStringLiteral(":druh"), static_cast<int>(record_kind::sealing_start));
    mark.bindValue(QStringLiteral(":reference"), QString());
    mark.bindValue(QStringLiteral(":typ"), QVariant());
    mark.bindValue(QStringLiteral(":cislo"), QVariant());
    mark.bindValue(QStringLiteral(":poradi"), 0);
    mark.bindValue(QStringLiteral(":cas"), engine_.bound_value(when));
    mark.bindValue(QStringLiteral(":pecet"),
                   QString::fromLatin1(seal_of(*key_, sealing_start_text(when), {}).toHex()));
    execute(mark);
    return true;
}

bool record_seals::any_stored() {
    QSqlQuery count(db_);
    if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM pecete")) || !count.next()) {
        throw_sql_error(count.lastError());
    }
    return count.value(0).toLongLong() > 0;
}

chain_link record_seals::stored_last_link(const QString& reference) {
    if (last_link_.lastQuery() != select_last_link) {
        last_link_.setForwardOnly(true);
        prepare(last_link_, select_last_link);
    }
    last_link_.bindValue(QStringLiteral(":reference"), reference);
    last_link_.bindValue(QStringLiteral(":same_reference"), reference);
    execute(last_link_);
    chain_link link;
    if (last_link_.next()) {
        link.place = last_link_.value(0).toLongLong();
        link.seal = seal_from_hex(last_link_.value(1).toString().toStdString());
    }
    last_link_.finish();
    return link;
}

void record_seals::insert_seal(record_kind kind, const QString& reference, const record_id& id,
                               std::int64_t place, const QByteArray& seal) {
    if (insert_.lastQuery() != insert_seal_row) {
        prepare(insert_, insert_seal_row);
    }
    const bool weighing = kind == record_kind::weighing;
    insert_.bindValue(QStringLiteral(":druh"), static_cast<int>(kind));
    insert_.bindValue(QStringLiteral(":reference"), reference);
    insert_.bindValue(QStringLiteral(":typ"), weighing ? QVariant(qlonglong(id.type)) : QVariant());
    insert_.bindValue(QStringLiteral(":cislo"),
                      weighing ? QVariant(qlonglong(id.number)) : QVariant());
    insert_.bindValue(QStringLiteral(":poradi"), qlonglong(place));
    insert_.bindValue(QStringLiteral(":cas"), engine_.bound_value(QDateTime::currentDateTime()));
    insert_.bindValue(QStringLiteral(":pecet"), QString::fromLatin1(seal.toHex()));
    execute(insert_);
    insert_.finish();
}

sealed_write::sealed_write(record_seals& seals)
    : seals_(seals) {
    if (!seals_.db_.transaction()) {
        throw_sql_error(seals_.db_.lastError());
    }
}

sealed_write::~sealed_write() {
    if (!done_) {
        seals_.db_.rollback();
    }
}

void sealed_write::seal(record_kind kind, const bound_values& row) {
    const seal_key* key = seals_.key();
    if (key == nullptr) {
        return;
    }
    const QString reference = column_value(row, "reference").toString();
    const QString chain = session_chain(reference);
    // A second row of the same chain in this write follows the first one.
    const auto earlier = std::find_if(written_.rbegin(), written_.rend(),
                                      [&](const auto& entry) { return entry.first == chain; });
    const chain_link previous =
        earlier != written_.rend()
            ? earlier->second
            : seals_.memory().after(chain, seals_.stored_last_link(reference));
    record_id id{.kind = kind};
    if (kind == record_kind::weighing) {
        id.type = column_value(row, "Typ_vazeni").toLongLong();
        id.number = column_value(row, "Cislo_vazeni").toLongLong();
    }
    const chain_link link{.place = previous.place + 1,
                          .seal = seal_of(*key, sealed_row_text(kind, row), previous.seal)};
    seals_.insert_seal(kind, reference, id, link.place, link.seal);
    written_.emplace_back(chain, link);
}

void sealed_write::commit() {
    if (!seals_.db_.commit()) {
        throw_sql_error(seals_.db_.lastError());
    }
    done_ = true;
    for (const auto& [chain, link] : written_) {
        seals_.memory().remember(chain, link);
    }
}

} // namespace quilm
