#pragma once
// A read-only list over one statement for the lists that grow with the shop
// (members, consumptions, goods, reminders): rows are fetched as the grid
// scrolls to them, so a list of 100,000 rows shows as fast as one of ten.
// Numbers are shown in the general form, texts trimmed; captions stay before
// the first load. Footers do not walk these rows (most are not fetched): they
// sum by SQL.
#include <QList>
#include <QSqlQueryModel>
#include <QStringList>
#include <QVariantList>

class QSqlQuery;

class SqlListModel : public QSqlQueryModel {
    Q_OBJECT
public:
    // captions: one per shown column. fields: the statement's columns shown, in
    // the order of the captions; empty shows the statement's columns as they come.
    explicit SqlListModel(QStringList captions, QObject* parent = nullptr, QStringList fields = {});

    // Runs sql with bound values; a failing statement shows no rows.
    void Load(const QString& sql, const QVariantList& values = {});
    // Shows an opened query (an inactive one shows no rows).
    void Show(QSqlQuery&& q);
    // Empties the list, keeping the captions.
    void Clear();

    // A value of a row by its column name (shown or not), as stored.
    QVariant Value(int row, const QString& field) const;
    // The same as the grid shows it.
    QString Text(int row, const QString& field) const;

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int sourceColumn(int column) const;

    QStringList m_captions;
    QStringList m_fields;
    QList<int> m_source;  // statement column of each shown field
};
