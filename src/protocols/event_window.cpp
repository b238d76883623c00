// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/event_window.h"

#include "core/formats.h"
#include "db/background_reader.h"
#include "db/data_modul.h"
#include "db/event_log.h"
#include "db/reader_connection.h"
#include "db/session_check.h"
#include "widgets/dialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    // Puts a static tr() into the struct that looks texts up under TUdalosti, so the free-standing
    // model and the window class share one set of translations.
    Q_DECLARE_TR_FUNCTIONS(TUdalosti)
};

// These positions follow the SELECT list in Button1Click (Cas, Druh, Text). Reordering that list
// means changing them and the cases in headerData as well.
constexpr int time_column = 0;
constexpr int kind_column = 1;

} // namespace

// What one read gives the window: the events listed and the check of the whole log.
struct event_reading {
    // Filled in the worker and then moved to the window, so the two threads do not work on the
    // rows at the same time.
    result_rows list;
    records_check check;
};

// The list as read, its time in the regional format, each kind by its name in the operator's
// language (whichever language or code it was stored in) and its columns named for the
// operator.
class event_list_model : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Changes just the text for display; other roles get the source's value, so code that asks for
    // them does not see the formatted time or the translated kind. A null time is passed on as it
    // is instead of being formatted as a date.
    QVariant data(const QModelIndex& index, int role) const override {
        const QVariant value = QIdentityProxyModel::data(index, role);
        if (role == Qt::DisplayRole && index.column() == time_column && !value.isNull())
            return format_date_time(days_from_date_time(value.toDateTime()));
        if (role == Qt::DisplayRole && index.column() == kind_column) {
            // A stored text that matches no known kind falls through and is shown as it was
            // stored, so such a row stays readable.
            if (const auto kind = event_kind_of_stored(value.toString()))
                return event_kind_name(*kind);
        }
        return value;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            switch (section) {
            case 0:
                return context::tr("Čas");
            case 1:
                return context::tr("Druh");
            case 2:
                return context::tr("Událost");
            default:
                break;
            }
        }
        // Row headers, other roles and columns past the third keep what the source model gives.
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

// The model and the reader are children of the window, while the rows in events_ are a plain
// member. Nothing is read here; the first read comes with showEvent.
TUdalosti::TUdalosti(TData_modul& data, QWidget* parent)
    : QWidget(parent)
    , data_(data)
    , list_(new event_list_model(this))
    , reader_(new background_reader(data.reader_engine(), this)) {
    setObjectName(QStringLiteral("Udalosti"));
    setWindowTitle(context::tr("Události"));
    resize(900, 560);

    const QDate today = QDate::currentDate();
    // Both days count, so the default range covers eight days: opened on the 10th, it runs from
    // the 3rd to the end of the 10th.
    DateTimePicker1 = new QDateEdit(today.addDays(-7), this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = new QDateEdit(today, this);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    for (QDateEdit* picker : {DateTimePicker1, DateTimePicker2})
        picker->setCalendarPopup(true);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // This entry takes index 0 and stands for no filter. The kinds follow from index 1, so
    // Button1Click gets the event_kind by subtracting 1; event_kind_names() has to list them in
    // the order of the enum.
    ComboBox1->addItem(context::tr("Všechny druhy"));
    ComboBox1->addItems(event_kind_names());
    Button1 = new QPushButton(context::tr("Zobrazit"), this);
    Button1->setObjectName(QStringLiteral("Button1"));

    list_->setSourceModel(&events_);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(list_);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(context::tr("OD"), this));
    filters->addWidget(DateTimePicker1);
    filters->addWidget(new QLabel(context::tr("DO"), this));
    filters->addWidget(DateTimePicker2);
    filters->addWidget(new QLabel(context::tr("Druh"), this));
    filters->addWidget(ComboBox1);
    filters->addWidget(Button1);
    filters->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(Label1);

    connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });
}

// The reader first: the list it fills goes before the window's children.
TUdalosti::~TUdalosti() {
    // Members such as events_ are destroyed right after this body, but child objects only later,
    // in the base class. Without the stop the reader would still exist while the list is already
    // gone.
    reader_->stop();
}

void TUdalosti::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Skipping them keeps the list from being read again each time that happens.
    if (!event->spontaneous())
        guarded([this] { Button1Click(); });
}

bool TUdalosti::reading() const {
    return reader_->busy();
}

// Collects the filter, the key and the program number here in the window's thread, then hands
// copies to the worker. The outcome comes back through show_read.
void TUdalosti::Button1Click() {
    // The end is exclusive and bound to the start of the following day, so an event at 23:59:59.9
    // on the last chosen day is still listed. A "from" day later than the "to" day matches no row.
    QString sql = QStringLiteral(
        "SELECT Cas, Druh, Text FROM udalosti WHERE Cislo_programu = :program AND Cas >= :od AND "
        "Cas < :do");
    bound_values bound{
        {QStringLiteral("program"), data_.events().program_number()},
        {QStringLiteral("od"), DateTimePicker1->date().startOfDay()},
        {QStringLiteral("do"), DateTimePicker2->date().addDays(1).startOfDay()},
    };
    // A kind is found under its code and under the names rows stored before codes carry.
    if (ComboBox1->currentIndex() > 0) {
        const QStringList stored =
            stored_event_kinds(static_cast<event_kind>(ComboBox1->currentIndex() - 1));
        QStringList placeholders;
        for (int i = 0; i < stored.size(); ++i) {
            // The SQL needs the name with its colon, the bound value the name without it, hence
            // mid(1) below. Two stored names give "Druh IN (:druh0, :druh1)"; the texts themselves
            // are never pasted into the SQL.
            const QString placeholder = QStringLiteral(":druh%1").arg(i);
            placeholders << placeholder;
            bound.emplace_back(placeholder.mid(1), stored[i]);
        }
        sql += QStringLiteral(" AND Druh IN (%1)").arg(placeholders.join(QStringLiteral(", ")));
    }
    sql += QStringLiteral(" ORDER BY Poradi DESC");
    // A copy of the key, so that the worker does not follow a pointer into data_. It stays empty
    // when there is no key, and the check then gets a null pointer.
    std::optional<seal_key> key;
    if (const seal_key* sealing = data_.seals().key())
        key = *sealing;
    Label1->setText(context::tr("Načítá se…"));
    // The first function runs in the worker and captures everything by value, touching no widget.
    // The second changes the label and the table, so it belongs to the window's thread.
    reader_->start(
        [sql, bound, key, program = data_.events().program_number()](reader_connection& reader,
                                                                     const cancel_flag& cancelled) {
            event_reading read{.list = reader.read_all(sql, bound, cancelled), .check = {}};
            // The check gets the program number but neither the days nor the kind, so its outcome
            // does not depend on the filter chosen for the list.
            read.check = run_check(
                [&] { return check_event_log(reader, key ? &*key : nullptr, program, cancelled); });
            return read;
        },
        [this](event_reading&& read) { guarded([&] { show_read(std::move(read)); }); },
        &show_application_error);
}

void TUdalosti::show_read(event_reading&& read) {
    // Replaces the previous rows as a whole. The column widths are fitted afterwards because they
    // depend on the new cells.
    events_.assign(std::move(read.list.names), std::move(read.list.cells));
    DBGrid1->resizeColumnsToContents();
    show_records_check(Label1, read.check);
}

} // namespace quilm
