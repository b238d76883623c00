// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/header_spool.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(header_spool)
};

QJsonObject to_json(const header_spool::entry& e) {
    const session_header_row& h = e.header;
    return {{"reference", h.reference},
            {"cislo_produktu", h.product_id},
            {"cislo_vahy", h.scale_number},
            {"Popis_vahy", h.scale_description},
            {"Kod_EAN", h.ean_code},
            {"vyrobek", h.product_name},
            {"Tara", h.tare},
            {"Qn", h.qn},
            {"PZO", h.pzo},
            {"Osoba_jmeno", h.worker_first_name},
            {"Osoba_prijmeni", h.worker_surname},
            {"smena", h.shift},
            {"Sarze_vyroby", h.batch},
            {"Velikost_sarze", h.batch_size},
            {"Max_hod_produkce", h.max_hourly_output},
            {"datum", h.started.toMSecsSinceEpoch()},
            {"Cislo_programu", h.program_number},
            {"ulozeno", e.stored},
            {"ulozeno_jako", e.stored_as}};
}

header_spool::entry from_json(const QJsonObject& o) {
    header_spool::entry e;
    session_header_row& h = e.header;
    h.reference = o["reference"].toString();
    h.product_id = o["cislo_produktu"].toInt();
    h.scale_number = o["cislo_vahy"].toInt();
    h.scale_description = o["Popis_vahy"].toString();
    h.ean_code = o["Kod_EAN"].toString();
    h.product_name = o["vyrobek"].toString();
    h.tare = o["Tara"].toDouble();
    h.qn = o["Qn"].toDouble();
    h.pzo = o["PZO"].toDouble();
    h.worker_first_name = o["Osoba_jmeno"].toString();
    h.worker_surname = o["Osoba_prijmeni"].toString();
    h.shift = o["smena"].toInt();
    h.batch = o["Sarze_vyroby"].toString();
    h.batch_size = o["Velikost_sarze"].toInt();
    h.max_hourly_output = o["Max_hod_produkce"].toInt();
    h.started = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(o["datum"].toDouble()));
    h.program_number = o["Cislo_programu"].toInt();
    e.stored = o["ulozeno"].toBool();
    e.stored_as = o["ulozeno_jako"].toString();
    return e;
}

[[noreturn]] void fail(const QString& path, const QString& what) {
    throw spool_error(QStringLiteral("Soubor %1 %2: %3")
                          .arg(path, what, QString::fromLocal8Bit(std::strerror(errno))));
}

void sync_and_close(int fd, const QString& path) {
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced)
        fail(path, context::tr("nelze zapsat na disk"));
}

} // namespace

header_spool::header_spool(QString path)
    : path_(std::move(path)) {
    QFile file(path_);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw spool_error(context::tr("Soubor %1 nelze číst: %2").arg(path_, file.errorString()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        throw spool_error(
            context::tr("Soubor %1 je poškozený: %2").arg(path_, error.errorString()));
    for (const QJsonValue& value : document.array())
        entries_.push_back(from_json(value.toObject()));
}

std::vector<header_spool::entry> header_spool::entries() const {
    const std::lock_guard lock(mutex_);
    return entries_;
}

bool header_spool::empty() const {
    const std::lock_guard lock(mutex_);
    return entries_.empty();
}

bool header_spool::holds(const QString& reference) const {
    const std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const entry& e) { return e.header.reference == reference; });
}

QString header_spool::stored_reference(const QString& reference) const {
    const std::lock_guard lock(mutex_);
    for (const entry& e : entries_)
        if (e.header.reference == reference && e.stored)
            return e.stored_as;
    return reference;
}

void header_spool::append(const session_header_row& header) {
    const std::lock_guard lock(mutex_);
    std::vector<entry> next = entries_;
    next.push_back({.header = header});
    write(next);
    entries_ = std::move(next);
}

void header_spool::mark_stored(std::size_t index, const QString& stored_as) {
    const std::lock_guard lock(mutex_);
    std::vector<entry> next = entries_;
    next.at(index).stored = true;
    next.at(index).stored_as = stored_as;
    write(next);
    entries_ = std::move(next);
    if (stored_as != entries_[index].header.reference)
        renamed_.emplace_back(entries_[index].header.reference, stored_as);
}

std::vector<std::pair<QString, QString>> header_spool::take_renamed() {
    const std::lock_guard lock(mutex_);
    return std::exchange(renamed_, {});
}

void header_spool::clear() {
    const std::lock_guard lock(mutex_);
    if (entries_.empty())
        return;
    if (::unlink(QFile::encodeName(path_).constData()) != 0 && errno != ENOENT)
        fail(path_, context::tr("nelze smazat"));
    entries_.clear();
}

void header_spool::write(const std::vector<entry>& entries) {
    QJsonArray array;
    for (const entry& e : entries)
        array.append(to_json(e));
    const QByteArray bytes = QJsonDocument(array).toJson(QJsonDocument::Compact);
    const QByteArray partial = QFile::encodeName(path_ + QStringLiteral(".part"));
    const int fd = ::open(partial.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        fail(path_, context::tr("nelze založit"));
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            fail(path_, context::tr("nelze zapsat"));
        }
        written += n;
    }
    sync_and_close(fd, path_);
    if (::rename(partial.constData(), QFile::encodeName(path_).constData()) != 0)
        fail(path_, context::tr("nelze zapsat"));
    // The new name is on the disk only once its folder is.
    const int folder = ::open(QFile::encodeName(QFileInfo(path_).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        fail(path_, context::tr("nelze zapsat na disk"));
    sync_and_close(folder, path_);
}

} // namespace quilm
