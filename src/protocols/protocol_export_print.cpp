// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/protocol_export_print.h"

#include "db/event_log.h"
#include "graphs/histogram_chart.h"
#include "graphs/trend_chart.h"
#include "link/message_queue.h"
#include "protocols/protocol_export_thread.h"
#include "protocols/protocol_texts.h"
#include "protocols/protocol_window.h"
#include "stations/program_settings.h"
#include "stations/terminal_commands.h"
#include "widgets/dialogs.h"

#include <QCoreApplication>

namespace quilm {

namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(protocol_export_print)
};

} // namespace

QString export_saved_caption() {
    return context::tr("Protokol uložen");
}

QString export_failed_caption() {
    return context::tr("Chyba tisku protokolu");
}

protocol_export_runner& install_protocol_export(TProtokol& window, message_ring& tx_queue,
                                                const program_settings& settings) {
    // The window is the runner's parent and deletes it, so the reference returned below must not
    // be used after the window is gone.
    auto* runner = new protocol_export_runner(&window);
    // The handler keeps references to the ring and the settings, not copies, so each press uses
    // the values the settings have at that moment.
    window.set_print_handler([runner, &tx_queue, &settings](TProtokol& w) {
        // The beep is queued before the pictures are drawn and the export starts, so it confirms
        // the press and says nothing about the result.
        tx_queue.push(beep_message(settings.beep_ok, print_beep_terminal));
        trend_chart& graph = w.protocol_graph();
        const bool with_graph = w.graph_included();
        // The pictures are rendered while the arguments are built, so the export receives finished
        // PNG bytes and never touches the charts. Without the graph both stay empty. The
        // completion holds the window by reference, which relies on the runner being its child.
        runner->start(
            make_export_request(w.evaluation(), with_graph, w.non_destructive(),
                                settings.ini_folder, settings.path_xls,
                                with_graph ? graph.render_png(graph_picture_pixels) : QByteArray(),
                                with_graph ? w.protocol_histogram().render_png(graph_picture_pixels)
                                           : QByteArray()),
            [&w](const protocol_export_outcome& outcome) { report_export_outcome(w, outcome); });
    });
    return *runner;
}

void report_export_outcome(TProtokol& window, const protocol_export_outcome& outcome) {
    if (outcome.saved) {
        window.set_print_enabled(false);
        QString text = context::tr("Protokol byl uložen do souboru\n%1").arg(outcome.protocol_path);
        // A PDF that failed does not make the export a failure: its reason is added to the message
        // about the saved workbook, and the print is still recorded.
        text += outcome.pdf_failure.isEmpty()
                    ? context::tr("\na jako PDF do souboru\n%1").arg(outcome.pdf_path)
                    : QStringLiteral("\n\n") + outcome.pdf_failure;
        show_information(&window, export_saved_caption(), text);
        // The event is built from the evaluation the export carried, because the window may show a
        // newer one by the time the export ends.
        const protocol_evaluation& printed = outcome.evaluation;
        window.events().record(
            event_kind::protocol_print,
            protocol_text::print_event(printed.evaluated_session.reference, outcome.protocol_path,
                                       records_check_text(printed.records),
                                       short_seal(printed.records.verdict.last_seal)));
    } else {
        // Nothing is recorded in the event log here, and the print button is left as it is.
        show_information(&window, export_failed_caption(), outcome.failure);
    }
}

} // namespace quilm
