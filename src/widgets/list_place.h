#pragma once
// The operator's place in a list that is read again (after a save, a refusal,
// a row said gone): the current row by its key, the scroll place and the sort.
// A list whose first row became current after every re-read would send the
// operator's next 修改 or 删除 to another row.
//
//     const ListPlace place(grid, QStringLiteral("hykh"));
//     model->Load(sql, values);
//     place.Restore();
#include <QPointer>
#include <QString>
#include <QVariant>
#include <Qt>
#include <functional>

class QTableView;

class ListPlace {
public:
    // The key of a row of the view's model (the row as the view shows it).
    using KeyOf = std::function<QVariant(int row)>;

    // Notes the view's place now, before its model is read again.
    ListPlace(QTableView* view, KeyOf keyOf);
    // The key is the stored value of a column of the statement (shown or not) of
    // a SqlListModel or QueryGridModel, also behind a sort proxy.
    ListPlace(QTableView* view, const QString& keyField);

    // After the same list was read again: the row with the same key becomes
    // current when it is still listed (the one nearest its old position), else
    // the row at the same position (the last one when fewer are left); the
    // scroll place, the current column and the sort stay. A list that had no
    // current row gets its first row current, as a freshly opened list has it.
    void Restore() const;
    // After the list was read with another condition (a new search): the row
    // with the same key when listed, else the first row, scrolled into view.
    void RestoreKeyOrFirst() const;
    // Restore() when the list was read with the same condition, else
    // RestoreKeyOrFirst().
    void Restore(bool sameList) const;

    // The key of the row current when the place was noted (invalid: none).
    const QVariant& Key() const { return m_key; }

private:
    void restore(bool samePosition) const;
    int findKey() const;

    QPointer<QTableView> m_view;
    KeyOf m_keyOf;
    QVariant m_key;
    int m_row = -1;
    int m_column = 0;
    int m_vertical = 0;
    int m_horizontal = 0;
    bool m_sorted = false;
    int m_sortSection = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
