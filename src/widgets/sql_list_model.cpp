/*
 * Presents one SQL statement as a paged, read-only table. Load strips trailing semicolons, appends
 * LIMIT ? OFFSET ? unless the text already holds the word limit, and reads the first page inside a
 * model reset. The view's canFetchMore and fetchMore then read later pages through readPage, which
 * binds the page size and the count of rows already read, and appends the new rows with insert
 * notifications. Cells sit in one flat row-major list, and the statement's column names are taken
 * from the first row read. A fields list maps shown columns to statement columns; without one,
 * columns show in statement order.
 */
#include "widgets/sql_list_model.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <algorithm>
#include <exception>

#include "data/data_module.h"
#include "data/formats.h"

namespace {
// The first page fills any grid; later pages double, so reading a whole list
// (a find, an export) takes a few statements, not thousands.
constexpr int kFirstPage = 256;
// fetchMore asks for as many rows as are already read, clamped to these bounds: 256 rows, then 256
// more (512), then 512 (1024), doubling until each read takes 16384.
constexpr int kLargestPage = 16384;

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
    : QAbstractTableModel(parent), m_captions(std::move(captions)), m_fields(std::move(fields))
{
}

bool SqlListModel::Load(const QString& sql, const QVariantList& values)
{
    beginResetModel();
    QString text = sql.trimmed();
    while (text.endsWith(QLatin1Char(';')))
        text = text.chopped(1).trimmed();
    // Any whole word limit, in any case and anywhere in the text, makes the statement unpaged: it
    // is run once and read whole.
    static const QRegularExpression ownLimit(QStringLiteral("\\blimit\\b"), QRegularExpression::CaseInsensitiveOption);
    m_paged = !ownLimit.match(text).hasMatch();
    m_sql = m_paged ? text + QStringLiteral(" LIMIT ? OFFSET ?") : text;
    m_values = values;
    m_names.clear();
    m_source.clear();
    m_cells.clear();
    m_rows = 0;
    m_more = false;
    const bool ran = readPage(kFirstPage, false);
    endResetModel();
    return ran;
}

void SqlListModel::Clear()
{
    beginResetModel();
    m_sql.clear();
    m_values.clear();
    m_names.clear();
    m_source.clear();
    m_cells.clear();
    m_rows = 0;
    m_more = false;
    endResetModel();
}

bool SqlListModel::readPage(int limit, bool inserting)
{
    // Cleared first, so a read that fails or returns early stops further fetching.
    m_more = false;
    if (!DataModule5 || m_sql.isEmpty())
        return false;
    QVariantList values = m_values;
    // Limit and offset go after the caller's values, matching the two placeholders at the end of
    // m_sql.
    if (m_paged)
        values << limit << m_rows;
    QList<QVariant> cells;
    int rows = 0;
    bool ran = false;
    try {
        ran = DataModule5->ForEachRow(m_sql, values, [&](const QSqlQuery& q) {
            // Column names and the field map are fixed by the first row ever read; a statement
            // that returns no rows leaves m_names empty, so columnCount falls back to the captions
            // and data shows nothing.
            if (m_names.isEmpty()) {
                const QSqlRecord r = q.record();
                for (int i = 0; i < r.count(); ++i)
                    m_names << r.fieldName(i);
                for (const QString& f : m_fields)
                    m_source << m_names.indexOf(f);
            }
            for (int i = 0; i < m_names.size(); ++i)
                cells << q.value(i);
            ++rows;
        });
    } catch (const std::exception&) {
        // Rows read before the exception are still appended below, and m_more stays false.
        ran = false;  // logged where it failed; the list keeps what it read
    }
    // A full page means more may follow: with limit 256, 256 rows read sets m_more and 200 ends
    // the list. A result that is an exact multiple of the page costs one extra, empty read.
    m_more = ran && m_paged && rows == limit;
    if (rows == 0)
        return ran;
    // Load passes false because its surrounding model reset already tells the view about every
    // row.
    if (inserting)
        beginInsertRows({}, m_rows, m_rows + rows - 1);
    m_cells += cells;
    m_rows += rows;
    if (inserting)
        endInsertRows();
    return ran;
}

bool SqlListModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && m_more; }

void SqlListModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        readPage(std::clamp(m_rows, kFirstPage, kLargestPage), true);
}

void SqlListModel::FetchTo(int row)
{
    while (row >= m_rows && canFetchMore())
        fetchMore();
}

QVariant SqlListModel::Value(int row, const QString& field) const
{
    const int column = m_names.indexOf(field);
    if (column < 0 || row < 0 || row >= m_rows)
        return {};
    // Resolved by statement column name, so it reaches columns the grid does not show.
    return m_cells.at(row * m_names.size() + column);
}

QString SqlListModel::Text(int row, const QString& field) const { return shown(Value(row, field)).toString(); }

QSqlRecord SqlListModel::record(int row) const
{
    QSqlRecord r;
    if (row < 0 || row >= m_rows)
        return r;
    for (int i = 0; i < m_names.size(); ++i) {
        QSqlField f(m_names.at(i));
        f.setValue(m_cells.at(row * m_names.size() + i));
        r.append(f);
    }
    return r;
}

int SqlListModel::sourceColumn(int column) const
{
    if (m_fields.isEmpty())
        return column < m_names.size() ? column : -1;
    return column < m_source.size() ? m_source.at(column) : -1;
}

int SqlListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int SqlListModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    if (!m_fields.isEmpty())
        return m_fields.size();
    // Before any row is read m_names is empty, so the captions alone decide the count and an empty
    // list still shows its headers.
    return std::max<int>(m_captions.size(), m_names.size());
}

QVariant SqlListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const int source = sourceColumn(index.column());
    if (source < 0)
        return {};
    return shown(m_cells.at(index.row() * m_names.size() + source));
}

QVariant SqlListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section < m_captions.size())
            return m_captions.at(section);
        if (m_fields.isEmpty() && section < m_names.size())
            return m_names.at(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}
