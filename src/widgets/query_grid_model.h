#pragma once
// A read-only grid model over one query: the whole result is read before the
// model is reset (no statement stays open behind the grid), numbers are shown
// in the general form, and only the named columns are shown, in their order.
#include <QAbstractTableModel>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <functional>

struct GridColumn {
    QString field;    // column of the query
    QString caption;  // grid caption
    // Computed columns: the shown value from the row (field is then a name only).
    std::function<QVariant(const QSqlRecord&)> compute = {};
};

class QueryGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    QueryGridModel(QList<GridColumn> columns, QObject* parent);

    // Runs sql with values and shows its rows; a failing read shows none.
    void Load(const QString& sql, const QVariantList& values = {});
    // Reruns the last statement.
    void Reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // A stored value of a row by its column name (shown or not).
    QVariant Value(int row, const QString& field) const;
    // The same as trimmed text.
    QString Text(int row, const QString& field) const;
    const QSqlRecord& Record(int row) const { return m_rows.at(row); }

private:
    QList<GridColumn> m_columns;
    QList<QSqlRecord> m_rows;
    QString m_sql;
    QVariantList m_values;
};

class QTableView;
// The row selected in view, or -1 when none is.
int SelectedRow(const QTableView* view);
// Makes the first row current, as a freshly opened list has it (none when empty).
void SelectFirstRow(QTableView* view);
