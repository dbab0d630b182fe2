/*
 * Records and restores the operator's place in a QTableView whose model is read again. The
 * constructor notes the current row's key (through a KeyOf callback), row, column, scroll values
 * and sort. restore re-applies the sort, looks up the key near the old row, and picks a fallback
 * row when the key is gone. Keys are read in view order, with fieldValue mapping through proxy
 * models to a SqlListModel or QueryGridModel.
 */
#include "widgets/list_place.h"

#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTableView>
#include <cstdlib>

#include "widgets/query_grid_model.h"
#include "widgets/sql_list_model.h"

namespace {
// How far past its old position a row is looked for in a list read a page at
// a time: rows added or removed at the other counter move it a little.
constexpr int kLookAhead = 256;

// A proxy row is mapped to its source row through column 0, recursing through stacked proxies. Any
// other model yields an invalid QVariant, so the place falls back to position.
QVariant fieldValue(const QAbstractItemModel* model, int row, const QString& field)
{
    if (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model))
        return fieldValue(proxy->sourceModel(), proxy->mapToSource(proxy->index(row, 0)).row(), field);
    if (const auto* list = qobject_cast<const SqlListModel*>(model))
        return list->Value(row, field);
    if (const auto* grid = qobject_cast<const QueryGridModel*>(model))
        return grid->Value(row, field);
    return {};
}

void fetchTo(QAbstractItemModel* model, int row)
{
    // Fetches page by page until the row exists or the model has nothing more to fetch.
    while (row >= model->rowCount() && model->canFetchMore({}))
        model->fetchMore({});
}
}  // namespace

ListPlace::ListPlace(QTableView* view, KeyOf keyOf) : m_view(view), m_keyOf(std::move(keyOf))
{
    if (!view || !view->model())
        return;
    const QModelIndex current = view->currentIndex();
    // m_key stays invalid when there was no current row, so restore then skips the key search.
    if (current.isValid() && current.row() < view->model()->rowCount()) {
        m_row = current.row();
        m_column = current.column();
        m_key = m_keyOf(m_row);
    }
    m_vertical = view->verticalScrollBar()->value();
    m_horizontal = view->horizontalScrollBar()->value();
    m_sorted = view->isSortingEnabled();
    // The sort section is recorded only when sorting is on; otherwise it stays -1 and restore does
    // not sort.
    if (m_sorted) {
        m_sortSection = view->horizontalHeader()->sortIndicatorSection();
        m_sortOrder = view->horizontalHeader()->sortIndicatorOrder();
    }
}

// The lambda reads view->model() on each call, so after a reload it reads keys from whatever model
// the view shows then.
ListPlace::ListPlace(QTableView* view, const QString& keyField)
    : ListPlace(view, [view, keyField](int row) { return fieldValue(view->model(), row, keyField); })
{
}

void ListPlace::Restore() const { restore(true); }

void ListPlace::RestoreKeyOrFirst() const { restore(false); }

void ListPlace::Restore(bool sameList) const { restore(sameList); }

int ListPlace::findKey() const
{
    QAbstractItemModel* model = m_view->model();
    // Only rows up to 256 past the old position are fetched first, so a key that moved further
    // into unfetched pages is not found.
    fetchTo(model, m_row + kLookAhead);
    int found = -1;
    for (int r = 0; r < model->rowCount(); ++r) {
        if (m_keyOf(r) != m_key)
            continue;
        // When two rows have the key, the one nearer the old row wins, and a tie keeps the earlier
        // one. Old row 10 with matches at 7 and 13 picks 7.
        if (found < 0 || std::abs(r - m_row) < std::abs(found - m_row))
            found = r;
    }
    return found;
}

void ListPlace::restore(bool samePosition) const
{
    if (!m_view || !m_view->model())
        return;
    QAbstractItemModel* model = m_view->model();
    // The sort is re-applied before the search because KeyOf and the rows are in view order.
    if (m_sorted && m_sortSection >= 0)
        m_view->sortByColumn(m_sortSection, m_sortOrder);
    int row = m_key.isValid() ? findKey() : -1;
    const bool kept = samePosition && m_row >= 0;
    if (row < 0 && kept) {
        fetchTo(model, m_row);
        // When the key is gone, the old position is clamped to the list: old row 40 in a reloaded
        // list of 30 rows gives row 29.
        row = std::min(m_row, model->rowCount() - 1);
    }
    if (row < 0)
        row = model->rowCount() > 0 ? 0 : -1;
    if (row < 0) {
        // An empty list clears the current index, leaving no row current.
        m_view->setCurrentIndex({});
        return;
    }
    // The old column is clamped to the new width: old column 5 with 3 columns now gives column 2.
    const QModelIndex index = model->index(row, std::min(m_column, std::max(0, model->columnCount() - 1)));
    m_view->selectRow(row);  // makes the row's first column current
    // NoUpdate moves the current index to the old column without changing the row selection made
    // just above.
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    if (kept) {
        // The scroll bars get the new list's ranges first, then their old place.
        m_view->doItemsLayout();
        m_view->verticalScrollBar()->setValue(m_vertical);
        m_view->horizontalScrollBar()->setValue(m_horizontal);
    }
    // Runs in both modes, so the current row is visible even when the old scroll place no longer
    // shows it.
    m_view->scrollTo(index);
}
