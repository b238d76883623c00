// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/protocol_export_thread.h"

#include "protocols/protocol_document.h"
#include "widgets/dialogs.h"

#include <QCoreApplication>
#include <exception>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(protocol_export_thread)
};

// Unlike export_failure_text, this does not say that the protocol was not saved, since it is used
// only once the workbook has been written.
QString pdf_failure_text(const workbook_error& error) {
    return context::tr("Protokol ve formátu PDF nelze uložit do souboru %1 (%2).")
        .arg(error.file(), error.detail());
}

} // namespace

protokol_XLS::protokol_XLS(protocol_export_request request, QObject* context,
                           export_completion done)
    : request_(std::move(request))
    , context_(context)
    , done_(std::move(done)) {
    setObjectName(QStringLiteral("protokol_XLS"));
}

// Paths and evaluation go into the outcome before anything can fail, so the completion gets them
// however the export ends. The workbook is written first and the PDF second.
void protokol_XLS::Execute() {
    protocol_export_outcome outcome;
    outcome.protocol_path = request_.protocol_path;
    outcome.evaluation = request_.evaluation;
    outcome.pdf_path = protocol_pdf_path(request_.protocol_path);
    try {
        export_protokol_xls(request_);
        // Both steps throw workbook_error, and this flag, set between them, is how the handler
        // below tells which one failed.
        outcome.saved = true;
        write_protocol_pdf(request_, outcome.pdf_path);
    } catch (const workbook_error& error) {
        // The workbook stands; only its printed form is missing.
        if (outcome.saved)
            outcome.pdf_failure = pdf_failure_text(error);
        else
            outcome.failure = export_failure_text(error);
    } catch (const std::exception& error) {
        outcome.failure = context::tr("Protokol nebyl uložen. ") + QString::fromUtf8(error.what());
    } catch (...) {
        outcome.failure = context::tr("Protokol nebyl uložen. ") + unknown_error_text();
    }
    // The completion and the outcome are captured by value because this thread object may already
    // be deleted when the call is delivered. The queued connection makes it run in the event loop
    // of the context's thread, never on this one.
    QMetaObject::invokeMethod(
        context_, [done = done_, outcome] { guarded([&] { done(outcome); }); },
        Qt::QueuedConnection);
}

protocol_export_runner::protocol_export_runner(QObject* parent)
    : QObject(parent) {}

protocol_export_runner::~protocol_export_runner() {
    // The threads are children and would be deleted by QObject's destructor after this body;
    // destroying a QThread that is still running is fatal, so the wait has to come first.
    wait_for_all();
}

void protocol_export_runner::start(protocol_export_request request, export_completion done) {
    auto* thread = new protokol_XLS(std::move(request), this, std::move(done));
    // Being a direct child is what lets wait_for_all() find the thread, so this has to precede
    // start().
    thread->setParent(this);
    // The thread object frees itself once its thread has ended.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void protocol_export_runner::wait_for_all() {
    // Threads that have ended but await deletion may still be in the list; wait() returns at once
    // for them. Exports started earlier and already deleted are no longer children.
    for (protokol_XLS* thread : findChildren<protokol_XLS*>(Qt::FindDirectChildrenOnly))
        thread->wait();
}

} // namespace quilm
