// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/protocol_export.h"

#include "core/formats.h"
#include "protocols/e_rule_texts.h"
#include "protocols/file_name.h"
#include "protocols/protocol_export_template.h"
#include "protocols/protocol_report.h"
#include "protocols/session_verdict.h"
#include "protocols/workbook.h"
#include "version/software_identity.h"

#include <QCoreApplication>

#include <QCoreApplication>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    // Texts are looked up by this name together with their Czech source, so renaming it or editing
    // a source text detaches existing translations until they are updated.
    Q_DECLARE_TR_FUNCTIONS(protocol_export)
};

// The cells every protocol gets: product, session, continuous weighing, time of writing.
void write_session_cells(workbook& sheet, const protocol_evaluation& evaluation) {
    // Formatted masses, times and ranges go in as text, exactly as the format helpers give them,
    // while plain counts go in through set_integer. The cells addressed by number must match the
    // template's layout: moving a row there means changing the number here.
    const vaha& s = evaluation.evaluated_session;
    const protocol_results& r = evaluation.results;
    // Cells are given as {row, column}, both counted from 1: {3, 1} is A3, {6, 2} is B6 and {6, 8}
    // is H6.
    sheet.set_text({3, 1}, s.product_name);
    sheet.set_text({6, 2}, s.ean_code);
    sheet.set_text({7, 2}, format_short_grams(s.qn));
    sheet.set_text({8, 2}, format_short_grams(s.tare));
    sheet.set_text({9, 2}, format_short_grams(s.pzo));
    sheet.set_text({10, 2}, s.reference);
    sheet.set_text({11, 2}, s.batch);
    sheet.set_integer({12, 2}, s.batch_size);
    // Surname first, as a signature list has it.
    sheet.set_text({13, 2}, s.worker_surname + QStringLiteral("  ") + s.worker_first_name);
    sheet.set_integer({14, 2}, s.shift);
    sheet.set_text({15, 2}, s.description);
    sheet.set_integer({19, 4}, s.max_hourly_output);
    sheet.set_integer({6, 8}, s.statistics.cont_count);
    sheet.set_text({7, 8}, shown_mean_net(s));
    sheet.set_text({8, 8}, shown_mean_dev(s));
    sheet.set_integer({9, 8}, s.statistics.cont_under);
    sheet.set_text({10, 8}, shown_min_net(s));
    sheet.set_text({11, 8}, shown_max_net(s));
    sheet.set_text({12, 8}, format_corrections(r.plus_corrections, r.minus_corrections));
    sheet.set_text({13, 8}, format_date_time(r.first_time));
    sheet.set_text({14, 8}, format_date_time(r.last_time));
    sheet.set_text({15, 8}, format_duration(r.last_time - r.first_time));
    // The clock is read here, while the workbook is being filled, so B34 can be later than the
    // moment the export was requested.
    sheet.set_text({34, 2}, format_date_time(now_as_days()));
}

// The acceptance results as the report decides them.
void write_acceptance_cells(workbook& sheet, const protocol_evaluation& evaluation) {
    // The report is worked out from the evaluation on its own, and its parts are optional: what it
    // leaves out is not written, and the template's content stays in those cells.
    const acceptance_report report = report_acceptance(evaluation);
    // Both samples use rows 22 to 25 and differ only in the column, so the first fills C22 to C25
    // and the second H22 to H25. Row 22 shows how many pieces were taken out of the sample size.
    const auto sample_block = [&](int column, const sample_report& block) {
        sheet.set_text({22, column}, format_count_of_total(block.sample.taken, block.sample.size));
        sheet.set_integer({23, column}, block.sample.defects);
        sheet.set_integer({24, column}, block.sample.reject_number);
        sheet.set_text({25, column}, yes_no(block.passed));
    };
    if (report.first)
        sample_block(3, *report.first);
    if (report.second)
        sample_block(8, *report.second);
    if (report.mean) {
        sheet.set_text({27, 3}, format_grams(report.mean->std_dev));
        sheet.set_text({28, 3}, format_grams(report.mean->limit));
        sheet.set_text({29, 3}, format_grams(report.mean->mean));
        sheet.set_text({30, 3}, yes_no(report.mean->passed));
    }
    // An acceptance not made leaves the template's result cell as it is.
    if (report.verdict == session_verdict::records_changed)
        sheet.set_text({32, 3}, session_verdict_text(report.verdict));
    else if (report.passed)
        sheet.set_text({32, 3}, yes_no(*report.passed));
    // An empty reason is not written, so whatever the template holds in C33 stays.
    if (!report.reason.isEmpty())
        sheet.set_text({33, 3}, report.reason);
}

// Only an empty path selects the built-in template. A path that is given goes straight to load,
// with no second attempt at the built-in one here.
workbook_package template_package(const QString& template_path) {
    if (template_path.isEmpty()) {
        return workbook_package::from_zip(default_protocol_template(),
                                          context::tr("vestavěná šablona"));
    }
    return workbook_package::load(template_path);
}

// The figures of the rules for prepackages, each into the cell the template names for it (see
// workbook_names.h); a template that names none of them is filled as before.
void write_e_rule_cells(workbook& sheet, const protocol_evaluation& evaluation) {
    const vaha& s = evaluation.evaluated_session;
    const e_rule_texts texts = e_rule_texts_of(s);
    // named_cell gives an empty optional for a name the template does not define, and the figure
    // is then skipped without an error. This count stands outside the loop below because it goes
    // in as an integer, the others as text.
    if (const auto cell = sheet.named_cell(QStringLiteral("e_pod_T2")))
        sheet.set_integer(*cell, s.statistics.cont_under_t2);
    // The pairs hold pointers into `texts`, which therefore has to stay a local that lives through
    // the loop. A new figure needs one more pair here and the same defined name in the template.
    for (const auto& [name, text] : {std::pair{"e_smerodatna_odchylka", &texts.s},
                                     {"e_podil_pod_T1", &texts.share},
                                     {"e_Cpk", &texts.cpk},
                                     {"e_hodnoceni", &texts.state},
                                     {"e_duvod", &texts.reason}}) {
        if (const auto cell = sheet.named_cell(QString::fromLatin1(name)))
            sheet.set_text(*cell, *text);
    }
}

// The histogram goes below the graph, at the cell the template names for it.
void add_histogram(workbook& sheet, const QByteArray& png) {
    // The histogram is optional in a request (its argument defaults to empty bytes), and without a
    // picture nothing is added.
    if (png.isEmpty())
        return;
    if (const auto cell = sheet.named_cell(QStringLiteral("e_histogram"))) {
        // Only the row of the named cell counts: its top edge becomes the picture's top, and the
        // cell's column is ignored. The size is the graph's, 455 by 220 points, so the two
        // pictures match.
        sheet.add_picture(png, {.top = sheet.top_of_row(cell->row),
                                .width = graph_placement.width,
                                .height = graph_placement.height});
    }
}

// What holds a printed protocol against the database later: whether the records it comes from
// were intact, the session's last seal (short form) and which program printed it, each where the
// template names its cell.
void write_records_cells(workbook& sheet, const protocol_export_request& request) {
    const records_check& records = request.evaluation.records;
    // Unlike the pairs in write_e_rule_cells, these hold the strings themselves, since two of them
    // are results of calls with no variable to point to. All three must be QString for the list's
    // type to be deduced.
    for (const auto& [name, text] : {std::pair{"zaznamy_kontrola", records_check_text(records)},
                                     {"zaznamy_pecet", short_seal(records.verdict.last_seal)},
                                     {"program_identita", request.software}}) {
        if (const auto cell = sheet.named_cell(QString::fromLatin1(name)))
            sheet.set_text(*cell, text);
    }
}

} // namespace

// The folder is joined to the file name as it stands, so ini_folder has to end with its separator.
// As the name is never empty, a request made here always points to a template file and never
// selects the built-in template.
protocol_export_request make_export_request(const protocol_evaluation& evaluation, bool with_graph,
                                            bool nondestructive, const QString& ini_folder,
                                            const QString& path_xls, QByteArray graph_png,
                                            QByteArray histogram_png) {
    // The initialisers have to follow the order in which protocol_export_request declares its
    // fields. The evaluation is copied, so the request does not depend on the caller's object
    // afterwards.
    return {
        .evaluation = evaluation,
        .with_graph = with_graph,
        .nondestructive = nondestructive,
        .template_path = ini_folder + protocol_template_name,
        .protocol_path = protocol_file_path(path_xls, evaluation.evaluated_session.reference),
        .graph_png = std::move(graph_png),
        .histogram_png = std::move(histogram_png),
        .software = identity_text(running_identity()),
    };
}

// Everything is filled into the workbook in memory and save_as comes last, so an exception from an
// earlier step leaves before the protocol's file is touched.
void export_protokol_xls(const protocol_export_request& request) {
    workbook sheet(template_package(request.template_path), protocol_sheet_name);
    write_session_cells(sheet, request.evaluation);
    write_e_rule_cells(sheet, request.evaluation);
    write_records_cells(sheet, request);
    // With the graph switched off the histogram is left out too, even if the request carries one.
    // The graph's bytes are passed on without a check for emptiness, so with_graph requires a
    // picture in graph_png.
    if (request.with_graph) {
        sheet.add_picture(request.graph_png, graph_placement);
        add_histogram(sheet, request.histogram_png);
    }
    // Both branches can write the result cell C32. The acceptance branch handles changed records
    // itself; the operative one has no acceptance, so it asks for the verdict directly and
    // otherwise leaves C32 to the template.
    if (request.nondestructive)
        write_acceptance_cells(sheet, request.evaluation);
    else if (verdict_of(request.evaluation) == session_verdict::records_changed)
        // Whatever else the protocol holds, its result says the records were changed.
        sheet.set_text({32, 3}, session_verdict_text(session_verdict::records_changed));
    sheet.save_as(request.protocol_path);
}

// Each fault gets its own sentence, and the common opening is put before it at the end. The switch
// has no default, so a new workbook_fault needs a case here; without one the operator would read
// only the opening.
QString export_failure_text(const workbook_error& error) {
    QString reason;
    switch (error.fault()) {
    case workbook_fault::file_missing:
        reason = context::tr("Šablona protokolu %1 nebyla nalezena.").arg(error.file());
        break;
    case workbook_fault::file_unreadable:
        // Both values go into one arg call, which fills the places in a single pass. With chained
        // calls, a "%2" inside a file name would be taken for a place to fill.
        reason = context::tr("Šablonu protokolu %1 nelze přečíst (%2).")
                     .arg(error.file(), error.detail());
        break;
    case workbook_fault::not_a_workbook:
        reason = context::tr("Šablona protokolu %1 není platný sešit .xlsx (%2).")
                     .arg(error.file(), error.detail());
        break;
    case workbook_fault::sheet_missing:
        reason =
            context::tr("Šablona protokolu %1 nemá list \"%2\".").arg(error.file(), error.detail());
        break;
    case workbook_fault::cannot_save:
        reason = context::tr("Protokol nelze uložit do souboru %1 (%2). Zkontrolujte, zda "
                             "složka existuje a je do ní povolen zápis.")
                     .arg(error.file(), error.detail());
        break;
    }
    return context::tr("Protokol nebyl uložen. ") + reason;
}

} // namespace quilm
