#include "widgets/sql_list_model.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

#include "data/data_module.h"
#include "data/formats.h"

SqlListModel::SqlListModel(QStringList captions, QObject* parent)
    : QSqlQueryModel(parent), m_captions(std::move(captions))
{
}

void SqlListModel::Load(const QString& sql, const QVariantList& values)
{
    QSqlQuery q;
    if (DataModule5)
        DataModule5->OpenSql(sql, values, q);
    if (q.isActive())
        setQuery(std::move(q));  // fetches the first block only; the view asks for more as it scrolls
    else
        Clear();
}

void SqlListModel::Clear()
{
    // clear() forgets the query and its open statement; the captions stay ours.
    clear();
}

QString SqlListModel::Text(int row, const QString& field) const
{
    const QVariant v = record(row).value(field);
    if (v.typeId() == QMetaType::Double)
        return FormatNumber(v.toDouble());
    return v.toString().trimmed();
}

int SqlListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max<int>(m_captions.size(), QSqlQueryModel::columnCount(parent));
}

QVariant SqlListModel::data(const QModelIndex& index, int role) const
{
    if (index.column() >= QSqlQueryModel::columnCount())
        return {};
    const QVariant v = QSqlQueryModel::data(index, role);
    if (role == Qt::DisplayRole && v.typeId() == QMetaType::Double)
        return FormatNumber(v.toDouble());
    return v;
}

QVariant SqlListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_captions.size())
        return m_captions.at(section);
    return QSqlQueryModel::headerData(section, orientation, role);
}
