#pragma once
// Small builders the member dialogs share.
#include <QString>

class QGridLayout;
class QPushButton;
class QWidget;

// A push button that Enter never presses: neither default nor autoDefault.
QPushButton* PlainButton(const QString& text, const char* name, QWidget* parent);
// A caption label at (row, column) of grid with its field in the next column.
void AddCaptioned(QGridLayout* grid, const QString& caption, QWidget* field, int row, int column);
