#pragma once
// One report list on screen: the grid over a fully read model, title-click
// sorting that stays numeric, numbers shown by the one formatter, a footer
// strip that counts and sums the rows shown, and the list's kept filter.
#include <QWidget>

#include "reports/report_list.h"

class QSortFilterProxyModel;
class ReportRows;
class QStandardItemModel;
class QTableView;

class ReportListView : public QWidget {
    Q_OBJECT
public:
    ReportListView(const ReportSpec& definition, const char* gridName, QWidget* parent = nullptr);

    // Runs the list with filter (read to the end), keeps the filter and
    // refreshes the footers.
    void runQuery(const KeptFilter& filter);
    const KeptFilter& filter() const { return m_filter; }
    const ReportSpec& definition() const { return m_spec; }
    QTableView* grid() const { return m_grid; }
    QTableView* footerGrid() const { return m_footer; }
    // Rows as shown (sorted), and the footer text of a column.
    int rowCount() const;
    QVariant value(int row, int column) const;
    QString footerText(int column) const;
    // Opens the print dialog over this list and its kept filter.
    void print(const QString& title, const QString& beforeText);
    // Title-click sorting on or off (a query switches it on).
    void setSortable(bool on);
    // Moves to the next row (after the current one, wrapping) where a cell
    // shows text, without regard to case; false, with a beep, when none does.
    bool findNext(const QString& text);
    // Ctrl+F: asks for the text to find ("查找") and finds it.
    void openFind();

signals:
    void rowClicked(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The count and the sums of the rows held.
    void showFooter();
    // Every column as wide as its title, its cells and its footer.
    void fitColumns();

    ReportSpec m_spec;
    KeptFilter m_filter;
    ReportRows* m_model;
    QSortFilterProxyModel* m_proxy;
    QTableView* m_grid;
    QTableView* m_footer;
    QStandardItemModel* m_footerModel;
    QString m_lastFind;
};
