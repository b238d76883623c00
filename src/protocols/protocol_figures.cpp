// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/protocol_figures.h"

#include "core/formats.h"
#include "protocols/e_rule_texts.h"
#include "protocols/protocol_report.h"
#include "protocols/protocol_texts.h"
#include "protocols/protocol_widgets.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <optional>

namespace quilm {
namespace {

namespace text = protocol_text;

// Builds the three columns of value labels and writes an evaluated session into them. The
// constructor calls the three build methods, which create the labels and keep them in the members;
// the later methods only write to those labels. show_evaluation takes its texts from the session
// record, the computed results and report_acceptance, and leaves Label60 and records_label_ alone.
// Those two are filled by show_verdict, so the figures and the verdict can be set at different
// times.
const QColor verdict_ok_colour{0, 128, 0};
const QColor verdict_nok_colour{255, 0, 0};

// A group of caption / value rows.
QGroupBox* form_group(const QString& title, const char* name, QWidget* parent = nullptr) {
    auto* group = named(new QGroupBox(title, parent), name);
    auto* form = new QFormLayout(group);
    form->setLabelAlignment(Qt::AlignLeft);
    // Without this the platform style decides whether the value labels widen with the column.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setVerticalSpacing(3);
    return group;
}

// The cast is unchecked: the group must come from form_group, whose layout is a QFormLayout.
// GroupBox3 has a QVBoxLayout and must not be passed here. addRow makes the caption's own QLabel;
// the value label is returned for the caller to keep in its member.
QLabel* add_value_row(QGroupBox* group, const QString& caption, const char* name) {
    QLabel* label = value_label(name, group);
    static_cast<QFormLayout*>(group->layout())->addRow(caption, label);
    return label;
}

// Works on a copy of the label's palette and sets it back, so the other roles stay. setColor
// without a colour group covers the active, inactive and disabled states alike, so a verdict keeps
// its colour when the window loses focus.
void set_colour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

// The columns are layouts without a parent until addLayout puts them under the outer one, which
// also makes this widget the parent, and so the owner, of below_continuous. Each column has
// stretch 1, so they share spare width equally; the stretch at its foot takes the spare height and
// keeps the groups at the top.
protocol_figures::protocol_figures(QWidget* below_continuous, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* product = new QVBoxLayout;
    product->addWidget(build_product_group());
    product->addStretch(1);
    layout->addLayout(product, 1);

    auto* continuous = new QVBoxLayout;
    continuous->addWidget(build_continuous_group());
    continuous->addWidget(below_continuous);
    continuous->addStretch(1);
    layout->addLayout(continuous, 1);

    auto* acceptance = new QVBoxLayout;
    acceptance->addWidget(build_acceptance_group());
    acceptance->addStretch(1);
    layout->addLayout(acceptance, 1);
}

QGroupBox* protocol_figures::build_product_group() {
    QGroupBox* group = form_group(text::product_group(), "GroupBox4", this);
    Label63 = add_value_row(group, text::product(), "Label63");
    // A long product name takes a second line rather than being cut.
    Label63->setWordWrap(true);
    Label64 = add_value_row(group, text::ean(), "Label64");
    Label65 = add_value_row(group, text::reference(), "Label65");
    Label12 = add_value_row(group, text::qn(), "Label12");
    Label13 = add_value_row(group, text::tare(), "Label13");
    Label14 = add_value_row(group, text::pzo(), "Label14");
    Label66 = add_value_row(group, text::batch(), "Label66");
    Label67 = add_value_row(group, text::batch_size(), "Label67");
    Label68 = add_value_row(group, text::worker(), "Label68");
    Label69 = add_value_row(group, text::shift(), "Label69");
    Label70 = add_value_row(group, text::scale(), "Label70");
    return group;
}

QGroupBox* protocol_figures::build_continuous_group() {
    QGroupBox* group = form_group(text::continuous_group(), "GroupBox2", this);
    Label15 = add_value_row(group, text::weighing_count(), "Label15");
    Label16 = add_value_row(group, text::mean(), "Label16");
    Label22 = add_value_row(group, text::mean_deviation(), "Label22");
    Label17 = add_value_row(group, text::under_pzo(), "Label17");
    Label18 = add_value_row(group, text::total_time(), "Label18");
    Label61 = add_value_row(group, text::minimum(), "Label61");
    Label62 = add_value_row(group, text::maximum(), "Label62");
    Label76 = add_value_row(group, text::corrections(), "Label76");
    LabelT2 = add_value_row(group, text::under_t2(), "LabelT2");
    LabelS = add_value_row(group, text::continuous_std_dev(), "LabelS");
    LabelT1 = add_value_row(group, text::share_under_t1(), "LabelT1");
    LabelCpk = add_value_row(group, text::cpk(), "LabelCpk");
    // The verdict with its reason takes a row of its own under its caption.
    auto* form = static_cast<QFormLayout*>(group->layout());
    form->addRow(new QLabel(text::e_rules(), group));
    LabelE = value_label("LabelE", group);
    LabelE->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LabelE->setWordWrap(true);
    form->addRow(LabelE);
    QFont verdict_font = LabelE->font();
    verdict_font.setBold(true);
    LabelE->setFont(verdict_font);
    return group;
}

// This group stacks a grid, two inner groups and a form, so its own layout is vertical and
// add_value_row is used only with the inner groups. The other labels get the group as parent at
// once and are placed by hand.
QGroupBox* protocol_figures::build_acceptance_group() {
    auto* group = named(new QGroupBox(text::acceptance_group(), this), "GroupBox3");
    auto* layout = new QVBoxLayout(group);

    auto* output = new QGridLayout;
    // The lot caption heads column 1 above the value and the output caption stands beside it in
    // column 0; cell (0, 0) stays empty.
    output->addWidget(new QLabel(text::lot(), group), 0, 1, Qt::AlignRight);
    output->addWidget(new QLabel(text::hourly_output(), group), 1, 0);
    Label52 = value_label("Label52", group);
    output->addWidget(Label52, 1, 1);
    layout->addLayout(output);

    QGroupBox* first = form_group(text::first_sample(), "GroupBox1", group);
    Label33 = add_value_row(first, text::weighing_count(), "Label33");
    Label30 = add_value_row(first, text::packages_under_pzo(), "Label30");
    Label35 = add_value_row(first, text::first_reject_number(), "Label35");
    layout->addWidget(first);

    QGroupBox* second = form_group(text::second_sample(), "GroupBox8", group);
    Label28 = add_value_row(second, text::weighing_count(), "Label28");
    Label55 = add_value_row(second, text::packages_under_pzo(), "Label55");
    Label56 = add_value_row(second, text::second_reject_number(), "Label56");
    layout->addWidget(second);

    auto* mean = new QFormLayout;
    mean->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    Label58 = value_label("Label58", group);
    Label57 = value_label("Label57", group);
    Label71 = value_label("Label71", group);
    Label60 = value_label("Label60", group);
    QFont verdict_font = Label60->font();
    verdict_font.setBold(true);
    // A pixel size replaces the font's point size, so this verdict does not follow the size of the
    // other labels.
    verdict_font.setPixelSize(16);
    Label60->setFont(verdict_font);
    // "Statistická přejímka neprovedena" and the verdict of changed records are longer than the
    // column: they wrap rather than being cut.
    Label60->setWordWrap(true);
    mean->addRow(text::mean_limit(), Label58);
    mean->addRow(text::std_dev(), Label57);
    mean->addRow(text::sample_mean(), Label71);
    mean->addRow(text::verdict(), Label60);
    records_label_ = named(new QLabel(group), "records_check");
    records_label_->setWordWrap(true);
    mean->addRow(records_label_);
    layout->addLayout(mean);
    return group;
}

// Writes each of its labels on every call, with a value or with no_value_text, so no figure of an
// earlier session stays in them. s is the session record with its statistics and samples; r holds
// what was computed beside it.
void protocol_figures::show_evaluation(const protocol_evaluation& evaluation) {
    const vaha& s = evaluation.evaluated_session;
    const protocol_results& r = evaluation.results;
    // QString::number puts in no group separators and ignores the locale: 12000 is shown as
    // "12000".
    const auto number = [](std::int32_t value) { return QString::number(value); };

    Label63->setText(s.product_name);
    Label64->setText(s.ean_code);
    Label65->setText(s.reference);
    Label12->setText(format_grams(s.qn));
    Label13->setText(format_grams(s.tare));
    Label14->setText(format_grams(s.pzo));
    Label66->setText(s.batch);
    Label67->setText(number(s.batch_size));
    Label68->setText(s.worker_first_name + QStringLiteral("  ") + s.worker_surname);
    Label69->setText(number(s.shift));
    Label70->setText(number(s.scale_number));

    Label15->setText(number(s.statistics.cont_count));
    Label16->setText(shown_mean_net(s));
    Label22->setText(shown_mean_dev(s));
    Label17->setText(number(s.statistics.cont_under));
    Label18->setText(format_duration(s.elapsed));
    Label61->setText(shown_min_net(s));
    Label62->setText(shown_max_net(s));
    Label76->setText(format_corrections(r.plus_corrections, r.minus_corrections));
    // One call serves five labels, so the verdict, its colour and the figures beside it come from
    // the same computation.
    const e_rule_texts rules = e_rule_texts_of(s);
    LabelT2->setText(rules.under_t2);
    LabelS->setText(rules.s);
    LabelT1->setText(rules.share);
    LabelCpk->setText(rules.cpk);
    LabelE->setText(rules.verdict);
    set_colour(LabelE, QColor::fromRgb(rules.rgb));

    Label52->setText(number(s.max_hourly_output));
    Label33->setText(format_count_of_total(s.samples[0].taken, s.samples[0].size));
    Label30->setText(number(s.samples[0].defects));
    Label35->setText(number(s.samples[0].reject_number));
    // The second sample is written whether or not it was needed, unlike in report_acceptance,
    // which leaves out a block that was not reached. After a rejection on the first sample these
    // rows show what the session record holds.
    Label28->setText(format_count_of_total(s.samples[1].taken, s.samples[1].size));
    Label55->setText(number(s.samples[1].defects));
    Label56->setText(number(s.samples[1].reject_number));
    // Only a lot accepted by counting reaches the mean test and has these figures.
    const std::optional<mean_report> mean = report_acceptance(evaluation).mean;
    // With accepted_by_count false report_acceptance leaves mean empty and all three labels get
    // no_value_text, so the zeros that protocol_results starts with are not shown as figures.
    Label58->setText(mean ? format_grams(mean->limit) : no_value_text);
    Label57->setText(mean ? format_grams(mean->std_dev) : no_value_text);
    Label71->setText(mean ? format_grams(mean->mean) : no_value_text);
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// session_verdict gains one; without a case the label would keep its last colour. The records text
// is written after the switch, whatever the verdict.
void protocol_figures::show_verdict(session_verdict verdict, const records_check& records) {
    Label60->setText(session_verdict_text(verdict));
    switch (verdict) {
    case session_verdict::accepted:
        // Figures of records that could not be checked pass for nothing.
        set_colour(Label60, records.trusted() ? verdict_ok_colour : verdict_nok_colour);
        break;
    // The colour comes from this widget's palette and not from Label60's own, which may still hold
    // the green or red of an earlier verdict.
    case session_verdict::not_done:
        // Nothing failed: the text in the colour of the captions around it.
        set_colour(Label60, palette().color(QPalette::WindowText));
        break;
    case session_verdict::rejected:
    case session_verdict::records_changed:
        set_colour(Label60, verdict_nok_colour);
        break;
    }
    show_records_check(records_label_, records);
}

void protocol_figures::clear() {
    for (QLabel* label :
         {Label63, Label64, Label65, Label12, Label13, Label14, Label66,       Label67,
          Label68, Label69, Label70, Label15, Label16, Label22, Label17,       Label18,
          Label61, Label62, Label76, Label52, Label33, Label30, Label35,       Label28,
          Label55, Label56, Label58, Label57, Label71, Label60, records_label_})
        label->clear();
}

} // namespace quilm
