// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The export thread: one per "TISK", working on its own copy of what it needs and reporting its
// outcome back to the UI thread through the event queue.

#include "protocols/protocol_export.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <functional>

namespace quilm {

// How an export ended.
struct protocol_export_outcome {
    bool saved = false;
    QString protocol_path;
    QString failure;     // the Czech reason when not saved
    QString pdf_path;    // the protocol as PDF, beside the workbook
    QString pdf_failure; // the Czech reason when the workbook was saved but the PDF was not
    protocol_evaluation evaluation; // what was printed
};

using export_completion = std::function<void(const protocol_export_outcome&)>;

class protokol_XLS : public QThread {
    Q_OBJECT
public:
    // `done` runs on the thread of `context` once the export has ended; the context must
    // outlive the thread.
    protokol_XLS(protocol_export_request request, QObject* context, export_completion done);

protected:
    void run() override { Execute(); }

private:
    // Runs the export; no error leaves it, each becomes the outcome's reason.
    void Execute();

    protocol_export_request request_;
    QObject* context_;
    export_completion done_;
};

// Starts export threads and outlives them: its destruction waits for every export still
// running, so no export is cut off halfway and none reports to a window that is gone.
class protocol_export_runner : public QObject {
    Q_OBJECT
public:
    explicit protocol_export_runner(QObject* parent = nullptr);
    ~protocol_export_runner() override;

    // Starts one export and returns at once; `done` runs later on this object's thread.
    void start(protocol_export_request request, export_completion done);
    // Blocks until every started export has ended (their completions are still queued).
    void wait_for_all();
};

} // namespace quilm
