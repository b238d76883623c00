// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/display_texts.h"

#include "core/formats.h"

#include "stations/terminal_commands.h"

namespace quilm {
namespace {

// A label and a count on one display line. From 10,000 weighings up the line would be longer
// than the display and lose the count's last digits; the label gives way instead: first its
// blanks, then its last characters.
QString label_with_count(const QString& label, std::int32_t count) {
    const QString number = QString::number(count);
    QString text = label + number;
    if (text.size() > display_width) {
        const QString compact = QString(label).remove(u' ');
        text = compact.left(display_width - number.size()) + number;
    }
    return text;
}

} // namespace

void set_stopped_texts(vaha& v) {
    v.line1_text = QStringLiteral("Vazeni je:");
    v.line2_text = QStringLiteral("vypnuto");
}

void set_continuous_texts(vaha& v) {
    v.line1_text = label_with_count(QStringLiteral("Poc. vazeni:"), v.statistics.cont_count);
    v.line2_text =
        QStringLiteral("Odchylka:") + format_grams(v.statistics.mean_dev(v.qn).value_or(0));
}

void set_acceptance_texts(vaha& v) {
    const acceptance_sample& sample = sample_of_type(v, v.weigh_type);
    v.line1_text = QStringLiteral("Navazky c.") + QString::number(v.weigh_type);
    v.line2_text = QStringLiteral("Pocet ") + QString::number(sample.taken) +
                   QStringLiteral(" z ") + QString::number(sample.size);
}

void set_summary_texts(vaha& v) {
    if (v.weigh_type == type_continuous) {
        set_continuous_texts(v);
    } else if (v.weigh_type == type_first_sample || v.weigh_type == type_second_sample) {
        set_acceptance_texts(v);
    }
}

void set_acceptance_refused_texts(vaha& v) {
    v.line1_text = QStringLiteral("Navazky nelze");
    v.line2_text = QStringLiteral("Davka mimo plan");
}

void set_out_of_range_texts(vaha& v) {
    v.line1_text = QStringLiteral("Hmotnost je:");
    v.line2_text = QStringLiteral("mimo rozsah");
}

void set_under_tolerance_texts(vaha& v) {
    v.line1_text = QStringLiteral("Hmotnost je:");
    v.line2_text = QStringLiteral("pod toleranci");
}

void set_under_t2_texts(vaha& v) {
    v.line1_text = QStringLiteral("Hmotnost je:");
    v.line2_text = QStringLiteral("POD T2 - VYRADIT");
}

} // namespace quilm
