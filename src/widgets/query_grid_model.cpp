/*
 * Backs a read-only table view with rows copied out of one query. Load runs the statement through
 * DataModule5, copies every record into a list and only then resets the model; Reload replays the
 * stored statement and values. data takes a computed column's value from its function, else the
 * named field, and formats doubles with FormatNumber. Value and Text read any column of a stored
 * row by name, shown in the grid or not. The two free functions read and set the selection of a
 * view that shows such a model.
 */
#include "widgets/query_grid_model.h"

#include <QItemSelectionModel>
#include <QSqlQuery>
#include <QTableView>

#include "data/data_module.h"
#include "data/formats.h"

QueryGridModel::QueryGridModel(QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

void QueryGridModel::Load(const QString& sql, const QVariantList& values)
{
    m_sql = sql;
    m_values = values;
    // Rows are gathered before beginResetModel, so the view never sees a half-read list; with no
    // DataModule5, or a query that is not active, the model resets to zero rows.
    QList<QSqlRecord> rows;
    if (DataModule5) {
        QSqlQuery q;
        DataModule5->OpenSql(sql, values, q);
        while (q.isActive() && q.next())
            rows.append(q.record());
    }
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void QueryGridModel::Reload() { Load(m_sql, m_values); }

int QueryGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows.size(); }

int QueryGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_columns.size(); }

QVariant QueryGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const GridColumn& c = m_columns.at(index.column());
    const QSqlRecord& r = m_rows.at(index.row());
    // A computed column ignores field and derives its value from the whole record.
    const QVariant v = c.compute ? c.compute(r) : r.value(c.field);
    if (v.typeId() == QMetaType::Double)
        return FormatNumber(v.toDouble());
    return v;
}

QVariant QueryGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns.at(section).caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant QueryGridModel::Value(int row, const QString& field) const
{
    // An out-of-range row gives an invalid QVariant, which Text turns into an empty string.
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows.at(row).value(field);
}

QString QueryGridModel::Text(int row, const QString& field) const
{
    const QVariant v = Value(row, field);
    if (v.typeId() == QMetaType::Double)
        return FormatNumber(v.toDouble());
    return v.toString().trimmed();
}

int SelectedRow(const QTableView* view)
{
    const QItemSelectionModel* s = view->selectionModel();
    if (!s)
        return -1;
    const QModelIndexList rows = s->selectedRows();
    // When several rows are selected, only the first one in the selection list counts.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void SelectFirstRow(QTableView* view)
{
    if (view->model() && view->model()->rowCount() > 0)
        view->selectRow(0);
}
