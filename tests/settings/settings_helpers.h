#pragma once
// Small helpers of the settings tests.
#include <QDir>
#include <QString>
#include <QWidget>

// Saves what the widget shows as build/screenshots/<name>.png for a look by eye.
inline void SaveShot(QWidget* w, const QString& name)
{
    const QString dir = QStringLiteral(HUIYUAN_TEST_DATA_DIR "/../build/screenshots");
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

#include <QTableView>

#include "db_fixture.h"
#include "widgets/tmain_page.h"

// A settings page embedded in a shown host, over a fresh database.
template <class Page>
class PageTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        host.resize(1000, 700);
        host.show();
    }
    void TearDown() override
    {
        delete CurrentPage(&host);
        DbTest::TearDown();
    }
    // Hosts a fresh page (loaded as on show).
    Page* open()
    {
        page = static_cast<Page*>(ShowEmbeddedPage<Page>(&host));
        return page;
    }
    // Selects the grid row whose column column shows text; false when none does.
    static bool selectRow(QTableView* grid, int column, const QString& text)
    {
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->model()->index(r, column).data().toString() == text) {
                grid->selectRow(r);
                return true;
            }
        return false;
    }
    static QStringList column(QTableView* grid, int column)
    {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->index(r, column).data().toString();
        return out;
    }
    QWidget host;
    Page* page = nullptr;
};
