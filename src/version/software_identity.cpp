// SPDX-License-Identifier: GPL-3.0-or-later
#include "version/software_identity.h"

#include "version/version.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFuture>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <mutex>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(software_identity)
};

// The file the kernel runs this process from, whatever name or link started it.
QString executable_digest() {
    QFile executable(QStringLiteral("/proc/self/exe"));
    if (!executable.open(QIODevice::ReadOnly))
        return context::tr("nelze přečíst (%1)").arg(executable.errorString());
    QCryptographicHash digest(QCryptographicHash::Sha256);
    // Reads the file through to its end; a failed read gives the reason, not the digest of a part.
    if (!digest.addData(&executable))
        return context::tr("nelze přečíst (%1)").arg(executable.errorString());
    return QString::fromLatin1(digest.result().toHex());
}

std::once_flag started;
QFuture<QString> digest;

const QFuture<QString>& digest_future() {
    // The first caller starts the worker. Later callers, from whatever thread, get the same
    // future, so the file is hashed once.
    std::call_once(started, [] { digest = QtConcurrent::run(executable_digest); });
    return digest;
}

} // namespace

void start_identifying_program() {
    digest_future();
}

software_identity running_identity() {
    QFuture<QString> future = digest_future();
    return {
        .version = QString::fromUtf8(program_version),
        .revision = *source_revision ? QString::fromUtf8(source_revision) : context::tr("neznámá"),
        .executable_sha256 = future.result(),
    };
}

void when_identified(QObject* context, std::function<void(const software_identity&)> done) {
    // As a child of the context, the watcher goes away with it, and the callback with the watcher.
    auto* watcher = new QFutureWatcher<QString>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, done = std::move(done)] {
                         // Deferred, because the watcher is still emitting the signal that runs
                         // this lambda.
                         watcher->deleteLater();
                         // The future has finished here, so running_identity does not block.
                         done(running_identity());
                     });
    // Set after connecting, so that the finished signal is not missed when the digest is already
    // there.
    watcher->setFuture(digest_future());
}

QString identity_text(const software_identity& identity) {
    // The three values are put in with one call, so a "%1" inside an error text is not replaced in
    // turn.
    return context::tr("Quilm %1, revize %2, SHA-256 programu %3")
        .arg(identity.version, identity.revision, identity.executable_sha256);
}

} // namespace quilm
