#pragma once
// What several report tests share: a look at a form, the totals page figures
// in yuan, the query plan of a list statement, and the hub's right check.
#include <QDir>
#include <QPushButton>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <initializer_list>

#include "app/shared_values.h"
#include "data/data_module.h"
#include "modal.h"
#include "reports/report_list.h"
#include "reports/reports_hub_dialog.h"
#include "reports/totals_page_widget.h"
#include "scripted_prompt.h"
#include "screenshot.h"

namespace report_test {
using ::Shoot;

// The amounts with "元" after each, as the totals page writes them.
inline QStringList Yuan(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* s : list)
        out << QString::fromUtf8(s) + QStringLiteral("元");
    return out;
}

// The ten figures a totals page shows, in order.
inline QStringList PageValues(const TotalsPageWidget* page)
{
    const TotalsTexts t = page->texts();
    QStringList out;
    for (const QString& v : t.values)
        out << v;
    return out;
}

// The steps of the plan SQLite makes for a statement, in order; false when
// the plan cannot be read.
inline bool ReadQueryPlan(const Sql& statement, QStringList* plan)
{
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("EXPLAIN QUERY PLAN ") + statement.text, statement.values, q);
    if (!q.isActive())
        return false;
    while (q.next())
        *plan << q.value(3).toString();
    return true;
}

// What two presses of one hub button give: the boxes of the first, with the
// report's right set to "0", and the objectName of the form the second opens,
// with no rights listed at all.
struct HubPresses {
    QList<ShownBox> refused;
    QString opened;
};

inline HubPresses PressHubButtonWithoutAndWithRight(TFrmTJBB& hub, ScriptedPrompt& prompt, const char* right,
                                                    const char* button)
{
    HubPresses out;
    SetListValue(OperatorRights, QLatin1String(right), QStringLiteral("0"));
    prompt.clear();
    Child<QPushButton>(&hub, button)->click();
    out.refused = prompt.shown;

    OperatorRights.clear();
    WorkModal([&](QWidget* d) {
        out.opened = d->objectName();
        d->close();
    });
    Child<QPushButton>(&hub, button)->click();
    return out;
}
}  // namespace report_test
