#pragma once
// A read-only list over one statement for the lists that grow with the shop
// (members, consumptions, goods, reminders): rows are fetched as the grid
// scrolls to them, so a list of 100,000 rows shows as fast as one of ten.
// Numbers are shown in the general form; captions stay before the first load.
// Footers do not walk these rows (most are not fetched): they sum by SQL.
#include <QSqlQueryModel>
#include <QStringList>
#include <QVariantList>

class SqlListModel : public QSqlQueryModel {
    Q_OBJECT
public:
    explicit SqlListModel(QStringList captions, QObject* parent = nullptr);

    // Runs sql with bound values; a failing statement shows no rows.
    void Load(const QString& sql, const QVariantList& values = {});
    // Empties the list, keeping the captions.
    void Clear();

    // A value of a fetched row by its column name (shown or not), trimmed text.
    QString Text(int row, const QString& field) const;

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_captions;
};
