/*
 * Provides the filter controls the report forms share: combo boxes whose first entry filters
 * nothing and that are refilled from a query, and a date pair with a shortcut menu. Choosing a
 * shortcut asks ReportDates for a range around Today(), writes both dates and then signals the
 * form, which runs its query against the new dates.
 */
#include "reports/date_range_widget.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSqlQuery>
#include <QToolButton>

#include "app/clock.h"
#include "data/data_module.h"
#include "widgets/form_helpers.h"
#include "data/formats.h"

QComboBox* FilterCombo(const char* name, const QString& first, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItem(first);
    c->setMinimumWidth(110);
    return c;
}

void FillFilterCombo(QComboBox* c, const QString& first, const QString& sql)
{
    // Clearing and then re-adding first keeps index 0 as the filter-nothing entry that the forms
    // pass on with the text. The previous choice is lost, because index 0 is chosen at the end.
    c->clear();
    c->addItem(first);
    QSqlQuery q;
    DataModule5->OpenSql(sql, {}, q);
    while (q.next())
        c->addItem(q.value(0).toString().trimmed());
    c->setCurrentIndex(0);
}

DateRangeBar::DateRangeBar(QWidget* parent, const char* fromName, const char* toName) : QWidget(parent)
{
    m_from = TodayDateEdit(fromName, this);
    m_to = TodayDateEdit(toName, this);
    m_more = new QToolButton(this);
    m_more->setObjectName(QStringLiteral("bsSkinMenuSpeedButton1"));
    m_more->setText(QStringLiteral("▼"));
    m_more->setToolTip(QStringLiteral("更多查询"));
    m_more->setPopupMode(QToolButton::InstantPopup);
    m_menu = new QMenu(m_more);
    m_menu->setObjectName(QStringLiteral("DateShortcutMenu"));
    // Item names as the report forms call their handlers.
    static const char* const names[] = {"N1", "N2", "N3", "N71", "N5", "N7", "N8"};
    const QStringList captions = ReportDates::Captions();
    for (int i = 0; i < captions.size(); ++i) {
        QAction* a = m_menu->addAction(captions[i]);
        a->setObjectName(QLatin1String(names[i]));
        // The action's position is cast to ReportDates::Item, so the order of Captions() must
        // match the Item values; names[i] is paired by the same position.
        connect(a, &QAction::triggered, this, [this, i] { choose(static_cast<ReportDates::Item>(i)); });
        if (i == ReportDates::DayBefore || i == ReportDates::LastMonth)
            m_menu->addSeparator();
    }
    m_more->setMenu(m_menu);

    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_from);
    lay->addWidget(new QLabel(QStringLiteral("至"), this));
    lay->addWidget(m_to);
    lay->addWidget(m_more);
}

QDate DateRangeBar::from() const { return m_from->date(); }
QDate DateRangeBar::to() const { return m_to->date(); }
QString DateRangeBar::fromText() const { return DateText(from()); }
QString DateRangeBar::toText() const { return DateText(to()); }

void DateRangeBar::setRange(const QDate& from, const QDate& to)
{
    m_from->setDate(from);
    m_to->setDate(to);
}

void DateRangeBar::choose(ReportDates::Item item)
{
    // setRange comes before the signal so that a form's query slot reads the new dates.
    const auto [from, to] = ReportDates::Range(item, Today());
    setRange(from, to);
    emit shortcutChosen();
}
