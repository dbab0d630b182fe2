#pragma once
// Frees the open read of a list that fetches as it scrolls while this
// connection writes, then shows the list again. Such a read pins the
// connection to the database as it was when the list was loaded: once another
// counter has written, no write transaction could start here.
#include <functional>

class SqlListModel;

class ListReadHold {
public:
    // reload runs at the end of the scope unless the list was loaded again
    // inside it.
    ListReadHold(SqlListModel* model, std::function<void()> reload);
    ~ListReadHold();
    ListReadHold(const ListReadHold&) = delete;
    ListReadHold& operator=(const ListReadHold&) = delete;

private:
    SqlListModel* m_model;
    std::function<void()> m_reload;
};
