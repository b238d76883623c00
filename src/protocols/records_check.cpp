// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/records_check.h"

#include "db/database_error.h"
#include "db/event_log.h"

#include <QCoreApplication>
#include <QLabel>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    // Gives the free functions here a static tr() under the TProtokol context; a different class
    // name would look the texts up elsewhere and miss their translations.
    Q_DECLARE_TR_FUNCTIONS(TProtokol)
};

QString first_record(const record_id& id) {
    switch (id.kind) {
    case record_kind::header:
        return context::tr("záhlaví relace");
    case record_kind::event:
        return context::tr("událost č. %1").arg(id.number);
    case record_kind::closing:
        return context::tr("uzavření relace (vážení: %1)").arg(id.number);
    default:
        break;
    }
    // Whatever is neither header, event nor closing is described as a weighing. Type 0 is left out
    // of the text: type 0, number 5 gives "vážení č. 5", while type 2 gives "navážka 2, vážení č.
    // 5".
    if (id.type == 0)
        return context::tr("vážení č. %1").arg(id.number);
    return context::tr("navážka %1, vážení č. %2").arg(id.type).arg(id.number);
}

} // namespace

QString missing_session_text(reader_connection& reader, const QString& reference,
                             const cancel_flag& cancelled) {
    const session_in_log log = read_session_in_log(reader, reference, cancelled);
    if (!log.named) {
        return {};
    }
    // Both values go into one arg() call, which replaces the markers in a single pass, so a
    // reference that itself contains "%2" stays as typed.
    return context::tr("Záznamy byly změněny: relace „%1“ chybí – protokol událostí ji uvádí "
                       "(START %2), ale její záznamy v databázi nejsou.")
        .arg(reference, log.first_started.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

records_check run_check(const std::function<chain_verdict()>& check_seals) {
    records_check check;
    try {
        check.verdict = check_seals();
        // Reached only when the check returned; if it throws a database_error, the verdict keeps
        // its initial value and only state and failure tell the outcome. Other exceptions pass
        // through to the caller.
        check.state = records_check::status::done;
    } catch (const database_error& error) {
        check.state = records_check::status::failed;
        check.failure = error.message();
    }
    return check;
}

namespace {

QString verdict_text(const records_check& check) {
    switch (check.state) {
    case records_check::status::none:
        return {};
    case records_check::status::failed:
        return context::tr("Záznamy nelze ověřit: %1").arg(check.failure);
    case records_check::status::done:
        break;
    }
    const chain_verdict& v = check.verdict;
    switch (v.state) {
    case chain_state::clean:
        return context::tr("Záznamy neporušené");
    case chain_state::unsealed:
        return context::tr("nezapečetěno");
    case chain_state::no_key:
        return context::tr("Záznamy nelze ověřit: chybí klíč pečetí");
    case chain_state::broken:
        break;
    }
    const QString missing = context::tr("chybí vážení");
    // A broken chain without a changed record is put down to missing weighings alone. Otherwise
    // the count leads: 3 changed, the first being weighing 7 of type 0, with weighings missing,
    // gives "Záznamy byly změněny: 3 (první: vážení č. 7), chybí vážení".
    if (v.changed == 0) {
        return context::tr("Záznamy byly změněny: %1").arg(missing);
    }
    QString text = context::tr("Záznamy byly změněny: %1").arg(v.changed);
    if (v.first_changed) {
        text += context::tr(" (první: %1)").arg(first_record(*v.first_changed));
    }
    return v.weighings_missing ? text + QStringLiteral(", ") + missing : text;
}

} // namespace

QString records_check_text(const records_check& check) {
    const QString text = verdict_text(check);
    // The key warning only ever follows a verdict; a check in state none keeps its empty text.
    return check.key_readable_by_others && !text.isEmpty()
               ? text + context::tr(" (pozor: soubor klíče pečetí mohou číst i jiní uživatelé)")
               : text;
}

void show_records_check(QLabel* label, const records_check& check) {
    static const QColor intact_colour{0, 128, 0};
    static const QColor changed_colour{255, 0, 0};
    label->setText(records_check_text(check));
    label->setToolTip(check.verdict.unsealed > 0
                          ? context::tr("Záznamů uložených před zahájením pečetění: %1")
                                .arg(check.verdict.unsealed)
                          : QString());
    const bool done = check.state == records_check::status::done;
    const bool intact = done && check.verdict.state == chain_state::clean;
    // A finished check that found no key is not trusted, so it turns red too; unsealed records are
    // trusted but not intact and get neither colour.
    const bool told = check.state == records_check::status::failed || (done && !check.trusted());
    QPalette palette = label->palette();
    // The neutral colour comes from the parent, because the label's own palette may still hold the
    // green or red of an earlier call. The label must therefore have a parent widget.
    palette.setColor(QPalette::WindowText,
                     intact ? intact_colour
                     : told ? changed_colour
                            : label->parentWidget()->palette().color(QPalette::WindowText));
    label->setPalette(palette);
}

} // namespace quilm
