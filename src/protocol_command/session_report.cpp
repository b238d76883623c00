// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol_command/session_report.h"

#include "core/formats.h"
#include "protocols/e_rule_texts.h"
#include "protocols/protocol_report.h"
#include "protocols/records_check.h"
#include "protocols/session_verdict.h"
#include "stations/legal_rules.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace quilm {
namespace {

// Turns the outcome of a session into what the command gives back: a text report for people, a
// JSON object for programs, and one exit code for the whole run. All three take the verdict from
// verdict_of, so they cannot disagree about it. An outcome without an evaluation is a failure:
// both reports then give just the reference and the error, and the exit code is exit_error. The
// text report formats its figures while the default locale is switched to C, whereas the JSON
// holds plain numbers, with null where a figure does not exist.
constexpr double seconds_per_day = 86'400.0;

// The texts are looked up, and extracted by lupdate, under the program's name.
struct context {
    Q_DECLARE_TR_FUNCTIONS(protocol_command)
};

// The shared number forms (the window's rounding) with a decimal point, for as long as it lives.
class c_number_forms {
public:
    // The member saved_ is initialised before this body runs, so it still catches the locale that
    // was in force. The default locale belongs to the whole process: other code that formats
    // numbers while the object lives gets the C forms too.
    c_number_forms() { QLocale::setDefault(QLocale::c()); }
    ~c_number_forms() { QLocale::setDefault(saved_); }
    // A copy would restore the locale a second time, possibly while the first object still needs
    // the C forms.
    c_number_forms(const c_number_forms&) = delete;
    c_number_forms& operator=(const c_number_forms&) = delete;

private:
    // A default-constructed QLocale takes on the current default, which is why no initialiser is
    // needed here.
    QLocale saved_;
};

// The time arrives as a count of days and is shown to whole seconds; the JSON form below keeps the
// milliseconds.
QString text_time(double days) {
    return date_time_from_days(days).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The result carries no zone or offset, so a program reading it must know which clock the times
// belong to.
QString json_time(double days) {
    return date_time_from_days(days).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// The verdict as a word for programs that read the JSON.
QString verdict_name(session_verdict verdict) {
    // There is no default label, so a compiler that checks switches over enumerations can point
    // out a verdict added later. Changed records leave the switch and get the word below it, as
    // would a value outside the enumeration.
    switch (verdict) {
    case session_verdict::accepted:
        return QStringLiteral("OK");
    case session_verdict::rejected:
        return QStringLiteral("NOK");
    case session_verdict::not_done:
        return QStringLiteral("NOT_DONE");
    case session_verdict::records_changed:
        break;
    }
    return QStringLiteral("INVALID");
}

// Both samples are written in this shape, whether or not the second was taken, so a reader finds
// the same keys in each.
QJsonObject sample_json(const acceptance_sample& sample) {
    return {{QStringLiteral("taken"), sample.taken},
            {QStringLiteral("size"), sample.size},
            {QStringLiteral("defects"), sample.defects},
            {QStringLiteral("accept_number"), sample.accept_number},
            {QStringLiteral("reject_number"), sample.reject_number}};
}

// An empty value becomes null and not 0, because 0 could be a real figure, for example a mean
// deviation of exactly 0 g.
QJsonValue optional_number(const std::optional<double>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QString e_state_name(e_state state) {
    // The state too_few shares the return after the switch with values outside the enumeration, so
    // an unexpected state is not reported as met or failed.
    switch (state) {
    case e_state::met:
        return QStringLiteral("met");
    case e_state::failed:
        return QStringLiteral("failed");
    case e_state::too_few:
        break;
    }
    return QStringLiteral("too_few");
}

// The rules for prepackages on the continuous weighings; a session without them is not judged.
QJsonObject e_rules_json(const vaha& s) {
    const running_statistics& figures = s.statistics;
    const e_verdict verdict = judge_e_rules(figures, s.qn);
    // With cont_count 0 the state is written as null instead of the state judge_e_rules returned.
    // The other keys are still written, so a reader should look at the state before using the
    // three flags.
    const bool judged = figures.cont_count > 0;
    return {{QStringLiteral("cont_under_t2"), figures.cont_under_t2},
            {QStringLiteral("s"), optional_number(sample_standard_deviation(figures))},
            {QStringLiteral("share_under_t1_percent"), share_under_t1_percent(figures)},
            {QStringLiteral("cpk"), optional_number(cpk_against_t1(figures, s.qn, s.pzo))},
            {QStringLiteral("state"),
             judged ? QJsonValue(e_state_name(verdict.state)) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("mean_below_qn"), verdict.mean_below_qn},
            {QStringLiteral("share_under_t1_too_high"), verdict.share_under_t1_too_high},
            {QStringLiteral("package_under_t2"), verdict.package_under_t2}};
}

QString sample_line(const QString& caption, const acceptance_sample& sample) {
    // The caption brings its own indent and the text its own line end, so the caller appends the
    // result directly. Each arg call fills the lowest marker left: with 3 defects and a reject
    // number of 7 the line ends "neshodných 3, zamítací číslo 7".
    return caption + context::tr(": %1, neshodných %2, zamítací číslo %3\n")
                         .arg(format_count_of_total(sample.taken, sample.size))
                         .arg(sample.defects)
                         .arg(sample.reject_number);
}

QString chain_state_name(chain_state state) {
    // A state without a case of its own ends as no_key, so it is not passed off as clean.
    switch (state) {
    case chain_state::clean:
        return QStringLiteral("clean");
    case chain_state::unsealed:
        return QStringLiteral("unsealed");
    case chain_state::broken:
        return QStringLiteral("broken");
    case chain_state::no_key:
        break;
    }
    return QStringLiteral("no_key");
}

// The check of the session's seals: its state, the records changed and the first of them (its
// weighing number, or null for the header or none), the chain's last seal.
QJsonObject records_json(const records_check& records) {
    const chain_verdict& v = records.verdict;
    // The presence test must come first, since the kind can be read only from a record that
    // exists. A changed header also yields null, so null alone does not mean that nothing was
    // changed; the state and the count tell that.
    const bool weighing = v.first_changed && v.first_changed->kind == record_kind::weighing;
    return {{QStringLiteral("state"), chain_state_name(v.state)},
            {QStringLiteral("text"), records_check_text(records)},
            {QStringLiteral("changed"), v.changed},
            {QStringLiteral("first_changed_weighing"),
             weighing ? QJsonValue(static_cast<qint64>(v.first_changed->number))
                      : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("unsealed"), v.unsealed},
            {QStringLiteral("weighings_missing"), v.weighings_missing},
            {QStringLiteral("last_seal"), QString::fromLatin1(v.last_seal)}};
}

// A figure of the mean test, null where the test was not reached.
QJsonValue mean_test_figure(const protocol_evaluation& evaluation, double mean_report::*figure) {
    // The pointer to member picks the figure, which keeps the null rule in one place for all
    // three. The acceptance report is worked out anew on each call.
    const std::optional<mean_report> mean = report_acceptance(evaluation).mean;
    return mean ? QJsonValue((*mean).*figure) : QJsonValue(QJsonValue::Null);
}

// Changed records pass for nothing, whatever their figures say. A session without an
// acceptance fails only where its continuous weighing breaks the rules for prepackages.
bool session_fails(const protocol_evaluation& evaluation) {
    switch (verdict_of(evaluation)) {
    // The rules for prepackages are not consulted here: an accepted session passes even when its
    // continuous weighings break them. The reports still show their result.
    case session_verdict::accepted:
        return false;
    // Only the state failed counts against the session. One with too few weighings to judge passes
    // just as one that met the rules. The braces keep the local reference out of the later cases,
    // which could not otherwise be jumped to.
    case session_verdict::not_done: {
        const vaha& s = evaluation.evaluated_session;
        return judge_e_rules(s.statistics, s.qn).state == e_state::failed;
    }
    case session_verdict::rejected:
    case session_verdict::records_changed:
        break;
    }
    return true;
}

} // namespace

// An error outranks a failed session: with one session rejected and another that could not be
// evaluated, the code is exit_error. An empty list, such as a day without sessions, meets neither
// test and gives exit_ok.
int exit_code_of(const std::vector<session_outcome>& outcomes) {
    const auto any = [&outcomes](auto test) {
        return std::any_of(outcomes.begin(), outcomes.end(), test);
    };
    if (any([](const session_outcome& o) { return !o.evaluation; })) {
        return exit_error;
    }
    // The evaluation may be dereferenced here because the test above has already returned for a
    // list in which one is absent.
    if (any([](const session_outcome& o) { return session_fails(*o.evaluation); })) {
        return exit_nok;
    }
    return exit_ok;
}

QString report_text(const session_outcome& outcome) {
    // The evaluation is set only after the files asked for have been written, so a failed export
    // also ends here, although the session itself could be read.
    if (!outcome.evaluation) {
        return context::tr("Reference: %1\nChyba: %2\n").arg(outcome.reference, outcome.error);
    }
    // It needs a name: an unnamed temporary would restore the locale at the end of this statement,
    // before a single figure is formatted.
    const c_number_forms numbers;
    const vaha& s = outcome.evaluation->evaluated_session;
    const protocol_results& r = outcome.evaluation->results;
    QString text;
    const auto line = [&text](const QString& caption, const QString& value) {
        text += caption + QStringLiteral(": ") + value + u'\n';
    };
    // QString::number ignores the locale and writes no group separators, so 12000 stays "12000".
    const auto number = [](std::int64_t value) { return QString::number(value); };

    line(context::tr("Reference"), s.reference);
    const session_verdict verdict = verdict_of(*outcome.evaluation);
    line(context::tr("Výsledek"), session_verdict_text(verdict));
    // The reason is shown for a rejected session alone, while the JSON holds result_text for each
    // evaluated one.
    if (verdict == session_verdict::rejected) {
        line(context::tr("Důvod"), r.result_text);
    }
    line(context::tr("Záznamy"), records_check_text(outcome.evaluation->records));
    // The seal is shortened for reading; the JSON has the whole of it, which is the one to use for
    // an exact comparison.
    if (const QByteArray& seal = outcome.evaluation->records.verdict.last_seal; !seal.isEmpty()) {
        line(context::tr("Pečeť záznamů"), short_seal(seal));
    }
    line(context::tr("Výrobek"), s.product_name);
    line(context::tr("Kód EAN"), s.ean_code);
    line(context::tr("Qn"), format_grams(s.qn));
    line(context::tr("Tára"), format_grams(s.tare));
    line(context::tr("PZO"), format_grams(s.pzo));
    line(context::tr("Výrobní šarže"), s.batch);
    line(context::tr("Velikost šarže"), number(s.batch_size));
    line(context::tr("Pracovník"), s.worker_first_name + u' ' + s.worker_surname);
    line(context::tr("Směna"), number(s.shift));
    line(context::tr("Váha"), number(s.scale_number) + u' ' + s.description);

    text += context::tr("Průběžné vážení\n");
    line(context::tr("  Počet vážení"), number(s.statistics.cont_count));
    line(context::tr("  Průměr"), shown_mean_net(s));
    line(context::tr("  Odchylka průměru od Qn"), shown_mean_dev(s));
    line(context::tr("  Počet pod Qn - PZO"), number(s.statistics.cont_under));
    line(context::tr("  Minimum"), shown_min_net(s));
    line(context::tr("  Maximum"), shown_max_net(s));
    line(context::tr("  Korekce plus / minus"),
         number(r.plus_corrections) + QStringLiteral(" / ") + number(r.minus_corrections));
    line(context::tr("  První vážení"), text_time(r.first_time));
    line(context::tr("  Poslední vážení"), text_time(r.last_time));
    // The elapsed time is held in days. The JSON multiplies it by seconds_per_day, so 0.5 becomes
    // 43200 seconds.
    line(context::tr("  Celkový čas vážení"), format_duration(s.elapsed));
    const e_rule_texts e_rules = e_rule_texts_of(s);
    line(context::tr("  Počet pod T2"), e_rules.under_t2);
    line(context::tr("  Směrodatná odchylka"), e_rules.s);
    line(context::tr("  Podíl pod T1"), e_rules.share);
    line(context::tr("  Cpk"), e_rules.cpk);
    line(context::tr("  Pravidla ℮"), e_rules.verdict);

    text += context::tr("Statistická přejímka\n");
    line(context::tr("  Max. hodinová produkce"), number(s.max_hourly_output));
    // Both lines are printed even when no second sample was needed, so the layout of the report
    // stays the same.
    text += sample_line(context::tr("  1. výběr"), s.samples[0]);
    text += sample_line(context::tr("  2. výběr"), s.samples[1]);
    // Only a lot accepted by counting reaches the mean test and has these figures.
    const std::optional<mean_report> mean = report_acceptance(*outcome.evaluation).mean;
    // Without a mean test the three lines remain and show no_value_text, the counterpart of null
    // in the JSON.
    line(context::tr("  Směrodatná odchylka s"),
         mean ? format_grams(mean->std_dev) : no_value_text);
    line(context::tr("  Mez průměru Qn - k·s"), mean ? format_grams(mean->limit) : no_value_text);
    line(context::tr("  Průměr výběru"), mean ? format_grams(mean->mean) : no_value_text);
    // The path is filled in after a successful export, so an empty one means that no workbook was
    // asked for.
    if (!outcome.workbook.isEmpty()) {
        line(context::tr("Protokol"), outcome.workbook);
    }
    if (!outcome.pdf.isEmpty()) {
        line(context::tr("Protokol PDF"), outcome.pdf);
    }
    return text;
}

QJsonObject report_json(const session_outcome& outcome) {
    // A program can tell a failure by the key "error", which an evaluated session does not have;
    // "verdict" is then absent.
    if (!outcome.evaluation) {
        return {{QStringLiteral("reference"), outcome.reference},
                {QStringLiteral("error"), outcome.error}};
    }
    const vaha& s = outcome.evaluation->evaluated_session;
    const protocol_results& r = outcome.evaluation->results;
    // The locale is left alone here because Qt writes JSON numbers with a decimal point in any
    // case. QJsonObject sorts its keys, so the order of the entries below does not set the order
    // in the output.
    QJsonObject json{
        {QStringLiteral("reference"), s.reference},
        {QStringLiteral("verdict"), verdict_name(verdict_of(*outcome.evaluation))},
        {QStringLiteral("result_text"), r.result_text},
        {QStringLiteral("product_name"), s.product_name},
        {QStringLiteral("ean_code"), s.ean_code},
        {QStringLiteral("qn"), s.qn},
        {QStringLiteral("tare"), s.tare},
        {QStringLiteral("pzo"), s.pzo},
        {QStringLiteral("batch"), s.batch},
        {QStringLiteral("batch_size"), s.batch_size},
        {QStringLiteral("worker_first_name"), s.worker_first_name},
        {QStringLiteral("worker_surname"), s.worker_surname},
        {QStringLiteral("shift"), s.shift},
        {QStringLiteral("scale_number"), s.scale_number},
        {QStringLiteral("description"), s.description},
        {QStringLiteral("max_hourly_output"), s.max_hourly_output},
        {QStringLiteral("continuous"),
         QJsonObject{
             {QStringLiteral("cont_count"), s.statistics.cont_count},
             {QStringLiteral("mean_net"), optional_number(s.statistics.mean_net())},
             {QStringLiteral("mean_dev"), optional_number(s.statistics.mean_dev(s.qn))},
             {QStringLiteral("cont_under"), s.statistics.cont_under},
             {QStringLiteral("min_netto"), optional_number(s.statistics.min_net())},
             {QStringLiteral("max_netto"), optional_number(s.statistics.max_net())},
             {QStringLiteral("plus_corrections"), r.plus_corrections},
             {QStringLiteral("minus_corrections"), r.minus_corrections},
             {QStringLiteral("first_time"), json_time(r.first_time)},
             {QStringLiteral("last_time"), json_time(r.last_time)},
             {QStringLiteral("elapsed_seconds"), s.elapsed * seconds_per_day},
         }},
        {QStringLiteral("e_rules"), e_rules_json(s)},
        {QStringLiteral("records"), records_json(outcome.evaluation->records)},
        {QStringLiteral("acceptance"),
         QJsonObject{
             {QStringLiteral("samples"),
              QJsonArray{sample_json(s.samples[0]), sample_json(s.samples[1])}},
             {QStringLiteral("mean_sample_size"), s.mean_sample_size},
             {QStringLiteral("mean_factor"), s.mean_factor},
             {QStringLiteral("sample_std_dev"),
              mean_test_figure(*outcome.evaluation, &mean_report::std_dev)},
             {QStringLiteral("mean_limit"),
              mean_test_figure(*outcome.evaluation, &mean_report::limit)},
             {QStringLiteral("sample_mean"),
              mean_test_figure(*outcome.evaluation, &mean_report::mean)},
             {QStringLiteral("accepted_by_count"), r.accepted_by_count},
             {QStringLiteral("second_sample_needed"), r.second_sample_needed},
             {QStringLiteral("rejected_first"), r.rejected_first},
             {QStringLiteral("rejected_second"), r.rejected_second},
             {QStringLiteral("mean_ok"), r.mean_ok},
             {QStringLiteral("acceptance_ok"), r.acceptance_ok},
         }},
    };
    // The keys for the files are left out, not written empty, when no such file was made.
    if (!outcome.workbook.isEmpty()) {
        json.insert(QStringLiteral("xlsx"), outcome.workbook);
    }
    if (!outcome.pdf.isEmpty()) {
        json.insert(QStringLiteral("pdf"), outcome.pdf);
    }
    return json;
}

} // namespace quilm
