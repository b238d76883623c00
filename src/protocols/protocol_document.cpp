// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/protocol_document.h"

#include "core/formats.h"
#include "protocols/e_rule_texts.h"
#include "protocols/protocol_report.h"
#include "protocols/records_check.h"
#include "protocols/session_verdict.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(protocol_document)
};

// Sets the pixel grid of the PDF; paint_protocol derives its lengths from the device, so the
// layout keeps its proportions if this changes.
constexpr int pdf_resolution = 300; // dots per inch
QString document_title() {
    return context::tr("Protokol o kontrole hmotnosti balení");
}

// Sections hold finished texts: units, decimals and translations are settled here, and the painter
// just places the strings. The rows are printed in the order in which they are listed.
protocol_section product_section(const protocol_evaluation& evaluation) {
    const vaha& s = evaluation.evaluated_session;
    return {
        context::tr("Základní hodnoty výrobku"),
        {{context::tr("Výrobek:"), s.product_name},
         {context::tr("Kód EAN:"), s.ean_code},
         {QStringLiteral("Qn:"), format_short_grams(s.qn)},
         {context::tr("Tára:"), format_short_grams(s.tare)},
         {context::tr("PZO:"), format_short_grams(s.pzo)},
         {QStringLiteral("Reference:"), s.reference},
         {context::tr("Šarže:"), s.batch},
         {context::tr("Velikost šarže:"), QString::number(s.batch_size)},
         {context::tr("Pracovník:"), s.worker_surname + QStringLiteral("  ") + s.worker_first_name},
         {context::tr("Směna:"), QString::number(s.shift)},
         {context::tr("Váha:"), s.description}}};
}

// Counts come from the session's statistics, corrections and times from the results. The times are
// day numbers, so the total is a plain difference: from 10.25 to 10.75 is half a day, or 12 hours.
protocol_section continuous_section(const protocol_evaluation& evaluation) {
    const vaha& s = evaluation.evaluated_session;
    const protocol_results& r = evaluation.results;
    return {context::tr("Hodnoty průběžného vážení"),
            {{context::tr("Počet vážení:"), QString::number(s.statistics.cont_count)},
             {context::tr("Průměr vážení Qn:"), shown_mean_net(s)},
             {context::tr("Odchylka průměru-Qn:"), shown_mean_dev(s)},
             {context::tr("Počet vážení pod PZO:"), QString::number(s.statistics.cont_under)},
             {context::tr("Min. hodnota:"), shown_min_net(s)},
             {context::tr("Max. hodnota:"), shown_max_net(s)},
             {context::tr("Počet korekcí:"),
              format_corrections(r.plus_corrections, r.minus_corrections)},
             {context::tr("Začátek vážení:"), format_date_time(r.first_time)},
             {context::tr("Konec vážení:"), format_date_time(r.last_time)},
             {context::tr("Celkový čas vážení:"), format_duration(r.last_time - r.first_time)}}};
}

// The rules for prepackages on the continuous weighings.
protocol_section e_rule_section(const protocol_evaluation& evaluation) {
    const e_rule_texts texts = e_rule_texts_of(evaluation.evaluated_session);
    protocol_section section{
        context::tr("Pravidla pro balené zboží (℮)"),
        {{context::tr("Počet vážení pod T2:"),
          QString::number(evaluation.evaluated_session.statistics.cont_under_t2)},
         {context::tr("Směrodatná odchylka s:"), texts.s},
         {context::tr("Podíl pod T1:"), texts.share},
         {context::tr("Cpk vůči T1:"), texts.cpk},
         {context::tr("Hodnocení ℮:"), texts.state}}};
    // The reason row is left out when there is nothing to explain, so no caption stands beside an
    // empty value.
    if (!texts.reason.isEmpty())
        section.rows.emplace_back(context::tr("Důvod:"), texts.reason);
    return section;
}

// Appends one sample as a name row with an empty value and four rows under it. The leading spaces
// in the captions are the only indentation; the painter draws all captions from the same left
// edge.
void add_sample(protocol_section& section, const QString& name, const sample_report& block) {
    section.rows.emplace_back(name, QString());
    section.rows.emplace_back(context::tr("    Počet vážení:"),
                              format_count_of_total(block.sample.taken, block.sample.size));
    section.rows.emplace_back(context::tr("    Počet balení pod PZO:"),
                              QString::number(block.sample.defects));
    section.rows.emplace_back(context::tr("    Zamítací kritérium: >="),
                              QString::number(block.sample.reject_number));
    section.rows.emplace_back(context::tr("    Vyhovuje:"), yes_no(block.passed));
}

// Prints just the stages that report_acceptance supplies: a sample or the mean test that is absent
// there adds no rows, so no zeros appear for something that was not evaluated.
protocol_section acceptance_section(const protocol_evaluation& evaluation) {
    const acceptance_report report = report_acceptance(evaluation);
    protocol_section section{
        context::tr("Hodnoty vážení statistické přejímky (nedestruktivní zkouška)"),
        {{context::tr("Dávka - max. hod. produkce:"),
          QString::number(evaluation.evaluated_session.max_hourly_output)}}};
    if (report.first)
        add_sample(section, context::tr("Výběr č. 1"), *report.first);
    if (report.second)
        add_sample(section, context::tr("Výběr č. 2"), *report.second);
    if (report.mean) {
        section.rows.emplace_back(QStringLiteral("S ="), format_grams(report.mean->std_dev));
        section.rows.emplace_back(context::tr("Podmínka 'e' (Qn - k·S):"),
                                  format_grams(report.mean->limit));
        section.rows.emplace_back(context::tr("Průměr balení:"), format_grams(report.mean->mean));
        section.rows.emplace_back(context::tr("Průměr balení >= podmínka 'e':"),
                                  yes_no(report.mean->passed));
    }
    // Changed records and an acceptance that was not made have a wording of their own and come
    // before yes or no. In the other cases the row depends on report.passed; when that is empty
    // too, no result row is printed.
    if (report.verdict == session_verdict::records_changed ||
        report.verdict == session_verdict::not_done)
        section.rows.emplace_back(context::tr("Výsledek statistické přejímky:"),
                                  session_verdict_text(report.verdict));
    else if (report.passed)
        section.rows.emplace_back(context::tr("Výsledek statistické přejímky:"),
                                  yes_no(*report.passed));
    if (!report.reason.isEmpty())
        section.rows.emplace_back(context::tr("Důvod:"), report.reason);
    return section;
}

} // namespace

// Builds the content of the protocol apart from any drawing. The product, continuous and
// prepackage sections are always there, the acceptance section only for a nondestructive request,
// and the closing rows come last.
std::vector<protocol_section> protocol_sections(const protocol_export_request& request) {
    std::vector<protocol_section> sections{product_section(request.evaluation),
                                           continuous_section(request.evaluation),
                                           e_rule_section(request.evaluation)};
    if (request.nondestructive)
        sections.push_back(acceptance_section(request.evaluation));
    // What holds the printed protocol against the database later, and who printed it.
    const records_check& records = request.evaluation.records;
    // The empty title makes paint_protocol leave out the heading band. The time of printing is
    // taken during this call, so building the sections twice can give two different times.
    sections.push_back({QString(),
                        {{context::tr("Záznamy:"), records_check_text(records)},
                         {context::tr("Pečeť záznamů:"), short_seal(records.verdict.last_seal)},
                         {context::tr("Program:"), request.software},
                         {context::tr("Datum a čas vytištění:"), format_date_time(now_as_days())}}});
    // Without the acceptance section the result of changed records still heads the closing.
    if (!request.nondestructive &&
        verdict_of(request.evaluation) == session_verdict::records_changed)
        sections.back().rows.emplace(sections.back().rows.begin(), context::tr("Výsledek:"),
                                     session_verdict_text(session_verdict::records_changed));
    return sections;
}

namespace {

// Where the next block goes on the pages of a device; a block that does not fit on the rest of
// the page starts the next one.
class page_cursor {
public:
    explicit page_cursor(QPagedPaintDevice& device)
        : device_(device) {}
    // Distance from the top of the current page in device pixels, the unit of the painter's
    // coordinates.
    double y() const { return y_; }
    void advance(double by) { y_ += by; }
    // Makes room for a block of `height`: on this page when it fits, else on a new one.
    void make_room(double height) {
        // A block ending exactly at the bottom still fits: with a page of 1000, y 950 and height
        // 50 stay, height 80 starts a new page. At the top of a page no new one is started, or a
        // block taller than the page would leave an empty page before it. If newPage fails, the
        // position is kept.
        if (y_ > 0 && y_ + height > device_.height() && device_.newPage())
            y_ = 0;
    }

private:
    // Held by reference, so the device has to outlive the cursor.
    QPagedPaintDevice& device_;
    double y_ = 0;
};

// A picture across the page's width, its proportions kept.
void paint_picture(QPainter& painter, page_cursor& cursor, const QByteArray& png, double width,
                   double gap) {
    // Missing or unreadable image data gives a null image. It is skipped without moving the
    // cursor, and it also must not reach the division by the picture's width below.
    const QImage picture = QImage::fromData(png);
    if (picture.isNull())
        return;
    // A picture of 1200 x 600 on a width of 2000 gets a height of 1000. The width is a double, so
    // the whole expression is computed without integer division.
    const double height = width * picture.height() / picture.width();
    cursor.make_room(height + gap);
    painter.drawImage(QRectF(0, cursor.y(), width, height), picture);
    cursor.advance(height + gap);
}

// The inspector's line: name, date and signature, written by hand on the printed page.
void paint_signature_line(QPainter& painter, page_cursor& cursor, double width, double line) {
    const QString caption = context::tr("Kontroloval (jméno, datum, podpis):");
    // The three lines asked for are used up by the two advances of 1.5. The caption sits in the
    // middle one, which leaves space above it to write by hand.
    cursor.make_room(line * 3);
    cursor.advance(line * 1.5);
    const QRectF place(0, cursor.y(), width, line);
    painter.drawText(place, Qt::AlignLeft | Qt::AlignBottom, caption);
    // Measured with the font the painter has at the moment, so the caller must set the text font
    // before calling. The rule starts half a line after the caption and runs to the right edge.
    const double from = painter.fontMetrics().horizontalAdvance(caption) + line * 0.5;
    painter.drawLine(QPointF(from, place.bottom()), QPointF(width, place.bottom()));
    cursor.advance(line * 1.5);
}

} // namespace

// Draws on any paged device: title, sections, pictures if wanted, then the signature line. One
// cursor carries the position through all of them, so each block must advance it by the space it
// used.
void paint_protocol(QPagedPaintDevice& device, const protocol_export_request& request) {
    QPainter painter(&device);
    if (!painter.isActive())
        throw workbook_error(workbook_fault::cannot_save, request.protocol_path,
                             context::tr("nelze kreslit"));
    // Fonts are given in points and follow the device's resolution; lengths are device pixels.
    const double pt = device.logicalDpiY() / 72.0;
    const double width = device.width();
    // Captions get 45 percent of the width and values the rest, so both columns scale with the
    // paper.
    const double label_width = width * 0.45;
    const double margin = 4 * pt;

    QFont title_font(QStringLiteral("Arial"));
    title_font.setPointSizeF(14);
    title_font.setBold(true);
    QFont section_font = title_font;
    section_font.setPointSizeF(10);
    QFont text_font(QStringLiteral("Arial"));
    text_font.setPointSizeF(9);
    QFont value_font = text_font;
    value_font.setBold(true);
    // The measure for the vertical layout: rows, gaps and bands are multiples of it. The metrics
    // are taken for the device, not the screen, since otherwise the height would come out in the
    // wrong pixels.
    const double line = QFontMetricsF(value_font, &device).height() * 1.3;
    QFont long_value_font = text_font;
    long_value_font.setStyleStrategy(QFont::PreferNoShaping);

    page_cursor cursor(device);
    painter.setFont(title_font);
    // The title needs no make_room, because the cursor starts at the top of the first page.
    const double title_height = QFontMetricsF(title_font, &device).height() * 1.5;
    painter.drawText(QRectF(0, 0, width, title_height), Qt::AlignCenter, document_title());
    cursor.advance(title_height + line * 0.5);
    for (const protocol_section& section : protocol_sections(request)) {
        if (!section.title.isEmpty()) {
            // Room for the heading together with one row: the band takes 1.4 lines with its gap,
            // which leaves 1.0 for the first row. Asking for the band alone could leave a heading
            // by itself at the foot of a page.
            cursor.make_room(line * 2.4);
            painter.setFont(section_font);
            const QRectF band(0, cursor.y(), width, line * 1.2);
            painter.fillRect(band, QColor(0xDD, 0xE4, 0xEE));
            painter.drawText(band.adjusted(margin, 0, -margin, 0), Qt::AlignVCenter, section.title);
            cursor.advance(line * 1.4);
        }
        for (const auto& [caption, value] : section.rows) {
            cursor.make_room(line);
            painter.setFont(text_font);
            painter.drawText(QRectF(margin, cursor.y(), label_width - margin, line),
                             Qt::AlignVCenter, caption);
            painter.setFont(value_font);
            const QRectF place(label_width, cursor.y(), width - label_width - margin, line);
            // The width is measured in the bold font the value would be drawn with. Measuring in
            // the thinner text font could let a value through that then runs past the right edge.
            if (QFontMetricsF(value_font, &device).horizontalAdvance(value) <= place.width()) {
                painter.drawText(place, Qt::AlignVCenter, value);
                cursor.advance(line);
                continue;
            }
            // A value too long for its column (the program's identity) goes below its caption
            // across the page, wrapped where it must, its letters unjoined (a digest is copied).
            cursor.advance(line);
            // Set before boundingRect, which measures with the painter's current font; the same
            // flags and rectangle are used for measuring and drawing, so both wrap at the same
            // places.
            painter.setFont(long_value_font);
            constexpr int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
            // The height of a whole page serves as a generous limit, so that the width alone
            // decides where the text wraps.
            const QRectF across(margin, cursor.y(), width - 2 * margin, device.height());
            const QRectF used = painter.boundingRect(across, flags, value);
            painter.drawText(across, flags, value);
            // The wrapped height decides how far the next row moves down, with a small gap added,
            // but it is at least one line.
            cursor.advance(std::max(line, used.height() + line * 0.3));
        }
        cursor.advance(line * 0.6);
    }
    // The graph and the histogram under it, each across the page, so that the printed figures
    // are as legible as on the screen.
    if (request.with_graph) {
        // The two pictures are placed separately, so the histogram can move to the next page while
        // the graph stays on this one.
        paint_picture(painter, cursor, request.graph_png, width, line * 0.6);
        paint_picture(painter, cursor, request.histogram_png, width, line * 0.6);
    }
    // The last section leaves another font set, and the signature line measures its caption with
    // the current one.
    painter.setFont(text_font);
    paint_signature_line(painter, cursor, width, line);
}

// Puts the PDF beside the workbook under the same name. Only the last suffix is replaced, so dots
// in a reference survive: "out/A17.5.xlsx" gives "out/A17.5.pdf".
QString protocol_pdf_path(const QString& protocol_path) {
    const QFileInfo workbook(protocol_path);
    return workbook.path() + u'/' + workbook.completeBaseName() + QStringLiteral(".pdf");
}

void write_protocol_pdf(const protocol_export_request& request, const QString& path) {
    // Comes before the writer is created, so the target is judged ahead of any output to it.
    refuse_special_save_target(path);
    QPdfWriter pdf(path);
    // Has to precede painting, because the page size in pixels and the font metrics in
    // paint_protocol follow from it.
    pdf.setResolution(pdf_resolution);
    pdf.setTitle(document_title() + QStringLiteral(" ") +
                 request.evaluation.evaluated_session.reference);
    pdf.setCreator(QStringLiteral("Quilm"));
    // A4 is 210 mm wide, so margins of 15 mm leave 180 mm to draw on, about 2126 pixels at 300
    // dots per inch.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    try {
        paint_protocol(pdf, request);
    } catch (const workbook_error&) {
        // The error from paint_protocol names the workbook's path from the request. It is replaced
        // so that the message names the PDF that could not be written; other exceptions pass
        // through unchanged.
        throw workbook_error(workbook_fault::cannot_save, path, context::tr("nelze zapsat"));
    }
}

} // namespace quilm
