// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/records_check.h"

#include "graphs/dialogs.h"

#include <QCoreApplication>
#include <QLabel>
#include <QThread>

#include <exception>

namespace quilm {
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("TProtokol", text);
}

QString first_record(const record_id& id) {
    switch (id.kind) {
    case record_kind::header:
        return tr("záhlaví relace");
    case record_kind::event:
        return tr("událost č. %1").arg(id.number);
    default:
        break;
    }
    if (id.type == 0)
        return tr("vážení č. %1").arg(id.number);
    return tr("navážka %1, vážení č. %2").arg(id.type).arg(id.number);
}

} // namespace

QString records_check_text(const records_check& check) {
    switch (check.state) {
    case records_check::status::none:
        return {};
    case records_check::status::running:
        return tr("Kontrola záznamů…");
    case records_check::status::failed:
        return tr("Záznamy nelze ověřit: %1").arg(check.failure);
    case records_check::status::done:
        break;
    }
    const chain_verdict& v = check.verdict;
    switch (v.state) {
    case chain_state::clean:
        return tr("Záznamy neporušené");
    case chain_state::unsealed:
        return tr("nezapečetěno");
    case chain_state::no_key:
        return tr("Záznamy nelze ověřit: chybí klíč pečetí");
    case chain_state::broken:
        break;
    }
    const QString text = tr("Záznamy byly změněny: %1").arg(v.changed);
    return v.first_changed ? text + tr(" (první: %1)").arg(first_record(*v.first_changed)) : text;
}

void show_records_check(QLabel* label, const records_check& check) {
    static const QColor intact_colour{0, 128, 0};
    static const QColor changed_colour{255, 0, 0};
    label->setText(records_check_text(check));
    label->setToolTip(
        check.verdict.unsealed > 0
            ? tr("Záznamů uložených před zahájením pečetění: %1").arg(check.verdict.unsealed)
            : QString());
    const bool done = check.state == records_check::status::done;
    const bool intact = done && check.verdict.state == chain_state::clean;
    const bool told = check.state == records_check::status::failed || (done && !check.trusted());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
                     intact ? intact_colour
                     : told ? changed_colour
                            : label->parentWidget()->palette().color(QPalette::WindowText));
    label->setPalette(palette);
}

QString short_seal(const QByteArray& hex) {
    if (hex.size() < 16)
        return {};
    return QString::fromLatin1(hex.left(8) + ' ' + hex.mid(8, 8));
}

records_check_runner::records_check_runner(QObject* parent)
    : QObject(parent) {}

records_check_runner::~records_check_runner() {
    wait_for_all();
}

void records_check_runner::start(check_body body, completion done) {
    QThread* thread = QThread::create([this, body = std::move(body), done = std::move(done)] {
        records_check outcome;
        try {
            outcome.verdict = body();
            outcome.state = records_check::status::done;
        } catch (const std::exception& error) {
            outcome.state = records_check::status::failed;
            outcome.failure = QString::fromUtf8(error.what());
        } catch (...) {
            outcome.state = records_check::status::failed;
            outcome.failure = unknown_error_text();
        }
        QMetaObject::invokeMethod(
            this, [done, outcome] { guarded([&] { done(outcome); }); }, Qt::QueuedConnection);
    });
    thread->setObjectName(QStringLiteral("records_check"));
    thread->setParent(this);
    // The thread object frees itself once its thread has ended.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void records_check_runner::wait_for_all() {
    for (QThread* thread : findChildren<QThread*>(Qt::FindDirectChildrenOnly))
        thread->wait();
}

} // namespace quilm
