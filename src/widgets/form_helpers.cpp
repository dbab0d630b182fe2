/*
 * Shares builders that give every dialog and page the same buttons, key actions, captioned fields
 * and read-only grids. Each builder names its widget for lookup by object name and parents it to
 * the given widget. MakeGridWithFooter keeps a one-row footer grid under a main grid and follows
 * its column widths and horizontal scrolling through signal connections.
 */
#include "widgets/form_helpers.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "app/clock.h"

QPushButton* PlainButton(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // A QDialog makes a focused autoDefault button the default, so both flags are cleared to keep
    // Enter from pressing the button.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QAction* AddKeyAction(QWidget* w, const char* name, const QString& text, const QKeySequence& key,
                      const std::function<void()>& fn)
{
    auto* a = new QAction(text, w);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(key);
    // WindowShortcut lets the key fire from any child of w's window, and the action is added to w
    // because a shortcut works only on an action added to a widget.
    a->setShortcutContext(Qt::WindowShortcut);
    // With no fn the caller connects triggered itself; w as context ends the connection when w is
    // destroyed.
    if (fn)
        QObject::connect(a, &QAction::triggered, w, fn);
    w->addAction(a);
    return a;
}

bool SaveOrCloseKey(QKeyEvent* event, const std::function<void()>& save, const std::function<void()>& close)
{
    if (event->key() == Qt::Key_F5) {
        save();
        // True tells the caller the key was handled, so it is not passed on to the base class.
        return true;
    }
    if (event->key() == Qt::Key_F4) {
        close();
        return true;
    }
    return false;
}

QDateEdit* TodayDateEdit(const char* name, QWidget* parent)
{
    auto* d = new QDateEdit(Today(), parent);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

QLineEdit* NamedLineEdit(const char* name, QWidget* parent, const QString& text)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

void AddButtonColumn(QHBoxLayout* into, const QList<QPushButton*>& buttons)
{
    auto* col = new QVBoxLayout;
    col->setSpacing(8);
    into->addLayout(col);
    for (QPushButton* b : buttons)
        col->addWidget(b);
    // The trailing stretch keeps the buttons together at the top of the column.
    col->addStretch();
}

void AddCaptioned(QGridLayout* grid, const QString& caption, QWidget* field, int row, int column)
{
    // The label takes the given cell and the field the next column: row 2, column 0 puts the
    // caption at (2, 0) and the field at (2, 1).
    grid->addWidget(new QLabel(caption, field->parentWidget()), row, column);
    grid->addWidget(field, row, column + 1);
}

QTableView* MakeReadOnlyGrid(QWidget* parent)
{
    auto* v = new QTableView(parent);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->verticalHeader()->hide();
    v->verticalHeader()->setDefaultSectionSize(24);
    v->horizontalHeader()->setStretchLastSection(true);
    return v;
}

QLabel* CaptionLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLabel* ValueLabel(const char* name, QWidget* parent, const char* colour, int minWidth)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(QLatin1String(colour)));
    l->setMinimumWidth(minWidth);
    return l;
}

QTableView* MakeItemGrid(QWidget* parent, const char* name, QStandardItemModel*& model, const QStringList& headers)
{
    auto* grid = MakeReadOnlyGrid(parent);
    grid->setObjectName(QLatin1String(name));
    // The model is parented to the grid, so it is deleted with it, and comes back to the caller
    // through the reference.
    model = new QStandardItemModel(0, headers.size(), grid);
    model->setHorizontalHeaderLabels(headers);
    grid->setModel(model);
    return grid;
}

QTableView* MakeGridWithFooter(QWidget* parent, QVBoxLayout* into, const char* name, const QStringList& headers,
                               QStandardItemModel*& model, QStandardItemModel*& footer)
{
    auto* grid = MakeItemGrid(parent, name, model, headers);

    auto* foot = MakeReadOnlyGrid(parent);
    foot->setObjectName(QLatin1String(name) + QStringLiteral("Footer"));
    foot->horizontalHeader()->hide();
    foot->setSelectionMode(QAbstractItemView::NoSelection);
    foot->setFocusPolicy(Qt::NoFocus);
    foot->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    foot->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The footer has one row and as many columns as captions, so a total can sit under each
    // column.
    footer = new QStandardItemModel(1, headers.size(), foot);
    foot->setModel(footer);
    foot->setFixedHeight(26);
    foot->setStyleSheet(QStringLiteral("QTableView { background: #f0f0f0; font-weight: bold; }"));
    // Each resize of a grid column sets the footer column of the same index to the new width, and
    // the footer follows the grid's horizontal scrolling through its own hidden scroll bar.
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionResized, foot,
                     [foot](int i, int, int w) { foot->setColumnWidth(i, w); });
    QObject::connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, foot->horizontalScrollBar(),
                     &QScrollBar::setValue);
    // Stretch factor 1 gives the main grid all spare height, while the footer keeps its fixed 26
    // pixels.
    into->addWidget(grid, 1);
    into->addWidget(foot);
    return grid;
}
