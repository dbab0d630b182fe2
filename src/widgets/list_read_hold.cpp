/*
 * Clears the model when the scope begins; when it ends, reloads the list unless its query is
 * active again.
 */
#include "widgets/list_read_hold.h"

#include <QSqlQuery>

#include "widgets/sql_list_model.h"

ListReadHold::ListReadHold(SqlListModel* model, std::function<void()> reload)
    : m_model(model), m_reload(std::move(reload))
{
    m_model->Clear();
}

ListReadHold::~ListReadHold()
{
    if (!m_model->query().isActive())
        m_reload();
}
