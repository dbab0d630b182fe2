#pragma once
// The filter controls the report forms share: the date pair with its
// "更多查询" shortcut menu, and a choice filled from the database.
#include <QDate>
#include <QWidget>

#include "reports/report_list.h"

class QComboBox;
class QDateEdit;
class QMenu;
class QToolButton;

// A choice of a report form holding only first, the entry that filters nothing.
QComboBox* FilterCombo(const char* name, const QString& first, QWidget* parent);
// Refills a choice: first, then the first column of the rows of sql, trimmed;
// first chosen.
void FillFilterCombo(QComboBox* c, const QString& first, const QString& sql);

// A report's date pair with its "更多查询" shortcut menu. Both dates start at
// today; a shortcut sets the pair and asks the form to run its query.

class DateRangeBar : public QWidget {
    Q_OBJECT
public:
    explicit DateRangeBar(QWidget* parent = nullptr, const char* fromName = "bsSkinDateEdit1",
                          const char* toName = "bsSkinDateEdit2");
    QDate from() const;
    QDate to() const;
    void setRange(const QDate& from, const QDate& to);
    QString fromText() const;
    QString toText() const;
    QDateEdit* fromEdit() const { return m_from; }
    QDateEdit* toEdit() const { return m_to; }
    QMenu* DateShortcutMenu() const { return m_menu; }
    // Chooses a shortcut as the menu does.
    void choose(ReportDates::Item item);

signals:
    void shortcutChosen();

private:
    QDateEdit* m_from;
    QDateEdit* m_to;
    QToolButton* m_more;
    QMenu* m_menu;
};
