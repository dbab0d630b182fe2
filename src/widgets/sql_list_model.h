#pragma once
// A read-only list over one statement for the lists that grow with the shop
// (members, consumptions, goods, reminders). Rows are read a page at a time as
// the grid scrolls to them, so a list of 100,000 rows shows as fast as one of
// ten, and every page is read to its end: no read stays open between pages.
// An open read would pin this connection to the database as it was when the
// list was shown, and once another counter had written, no write could start
// here. Numbers are shown in the general form, texts trimmed; captions stay
// before the first load. Footers do not walk these rows (most are not read):
// they sum by SQL.
#include <QAbstractTableModel>
#include <QList>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

class SqlListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // captions: one per shown column. fields: the statement's columns shown, in
    // the order of the captions; empty shows the statement's columns as they come.
    explicit SqlListModel(QStringList captions, QObject* parent = nullptr, QStringList fields = {});

    // Runs sql with bound values and shows its first page; a failing statement
    // shows no rows and returns false, so that the form can say the list is not
    // there rather than show it empty. A statement with a LIMIT of its own is
    // read whole.
    bool Load(const QString& sql, const QVariantList& values = {});
    // Empties the list, keeping the captions.
    void Clear();
    // Reads pages until row is there or the statement has no more rows.
    void FetchTo(int row);

    // A value of a row by its column name (shown or not), as stored.
    QVariant Value(int row, const QString& field) const;
    // The same as the grid shows it.
    QString Text(int row, const QString& field) const;
    // Every column of a row by name, as stored; empty past the rows read.
    QSqlRecord record(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

protected:
    // The number of statement columns read (0 before the first row).
    int statementColumns() const { return m_names.size(); }

private:
    // Reads up to limit rows after those already read; appends them when
    // inserting, else fills the list (inside a model reset). False when the
    // statement failed.
    bool readPage(int limit, bool inserting);
    int sourceColumn(int column) const;

    QStringList m_captions;
    QStringList m_fields;
    QList<int> m_source;  // statement column of each shown field

    QString m_sql;          // the page statement (LIMIT ? OFFSET ? added)
    QVariantList m_values;  // its values before limit and offset
    bool m_paged = false;
    bool m_more = false;
    QStringList m_names;     // statement columns
    QList<QVariant> m_cells;  // rows one after another, m_names.size() cells each
    int m_rows = 0;
};
