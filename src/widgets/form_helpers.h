#pragma once
// Small builders the dialogs and pages share: buttons Enter never presses,
// captioned fields, read-only grids and grids with a footer row.
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QDateEdit;
class QAction;
class QGridLayout;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QVBoxLayout;
class QWidget;

// A push button that Enter never presses: neither default nor autoDefault.
QPushButton* PlainButton(const QString& text, const char* name, QWidget* parent);
// A line edit named name, holding text.
QLineEdit* NamedLineEdit(const char* name, QWidget* parent, const QString& text = {});
// An action named name with text and the shortcut key, added to w (its window
// takes the key) and running fn when given. Returns the action.
QAction* AddKeyAction(QWidget* w, const char* name, const QString& text, const QKeySequence& key,
                      const std::function<void()>& fn = {});
// The F5 and F4 keys of a dialog's keyPressEvent, which sees them when the
// window is not active and its shortcuts did not fire: F5 runs save, F4 runs
// close. Returns false, running nothing, for any other key.
bool SaveOrCloseKey(QKeyEvent* event, const std::function<void()>& save, const std::function<void()>& close);
// A date field named name showing today as yyyy-MM-dd, with a calendar popup.
QDateEdit* TodayDateEdit(const char* name, QWidget* parent);
// The buttons stacked 8 apart at the right of into, above a stretch (the add,
// modify and delete buttons beside a catalogue grid).
void AddButtonColumn(QHBoxLayout* into, const QList<QPushButton*>& buttons);
// A caption label at (row, column) of grid with its field in the next column.
void AddCaptioned(QGridLayout* grid, const QString& caption, QWidget* field, int row, int column);

// A caption right-aligned before its field.
QLabel* CaptionLabel(const QString& text, QWidget* parent);
// A named label showing a value in bold colour (a member's name, a total).
QLabel* ValueLabel(const char* name, QWidget* parent, const char* colour = "blue", int minWidth = 110);

// A read-only grid: whole rows selected, one at a time, no row numbers.
QTableView* MakeReadOnlyGrid(QWidget* parent);
// A read-only grid named name over a new item model with the given captions.
QTableView* MakeItemGrid(QWidget* parent, const char* name, QStandardItemModel*& model, const QStringList& headers);
// A read-only grid named name with a one-row footer grid below it (named
// name + "Footer") kept aligned with its columns; both added to into.
QTableView* MakeGridWithFooter(QWidget* parent, QVBoxLayout* into, const char* name, const QStringList& headers,
                               QStandardItemModel*& model, QStandardItemModel*& footer);
