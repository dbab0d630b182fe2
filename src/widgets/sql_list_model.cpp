#include "widgets/sql_list_model.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

#include "data/data_module.h"
#include "data/formats.h"

namespace {
QVariant shown(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double)
        return FormatNumber(v.toDouble());
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed();
    return v;
}
}  // namespace

SqlListModel::SqlListModel(QStringList captions, QObject* parent, QStringList fields)
    : QSqlQueryModel(parent), m_captions(std::move(captions)), m_fields(std::move(fields))
{
}

void SqlListModel::Load(const QString& sql, const QVariantList& values)
{
    QSqlQuery q;
    if (DataModule5)
        DataModule5->OpenSql(sql, values, q);
    Show(std::move(q));
}

void SqlListModel::Show(QSqlQuery&& q)
{
    if (!q.isActive()) {
        Clear();
        return;
    }
    m_source.clear();
    const QSqlRecord r = q.record();
    for (const QString& f : m_fields)
        m_source << r.indexOf(f);
    setQuery(std::move(q));  // fetches the first block only; the view asks for more as it scrolls
}

void SqlListModel::Clear()
{
    // clear() forgets the query and closes its statement; the captions are ours.
    clear();
    m_source.clear();
}

QVariant SqlListModel::Value(int row, const QString& field) const
{
    // By the statement's own column: record(row) fills its fields through
    // data(), which maps shown columns.
    const int column = QSqlQueryModel::record().indexOf(field);
    if (column < 0 || row < 0 || row >= rowCount())
        return {};
    return QSqlQueryModel::data(createIndex(row, column), Qt::EditRole);
}

QString SqlListModel::Text(int row, const QString& field) const
{
    return shown(Value(row, field)).toString();
}

int SqlListModel::sourceColumn(int column) const
{
    if (m_fields.isEmpty())
        return column < QSqlQueryModel::columnCount() ? column : -1;
    return column < m_source.size() ? m_source.at(column) : -1;
}

int SqlListModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    if (!m_fields.isEmpty())
        return m_fields.size();
    return std::max<int>(m_captions.size(), QSqlQueryModel::columnCount(parent));
}

QVariant SqlListModel::data(const QModelIndex& index, int role) const
{
    const int source = sourceColumn(index.column());
    if (source < 0 || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // createIndex, not index(): a statement column beyond the shown count is valid here.
    return shown(QSqlQueryModel::data(createIndex(index.row(), source), role));
}

QVariant SqlListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_captions.size())
        return m_captions.at(section);
    return QSqlQueryModel::headerData(section, orientation, role);
}
