/*
 * Builds the two widget pieces the member dialogs share: a button kept off Enter's default path,
 * and a caption label placed just left of its field in a grid row.
 */
#include "members/member_form_ui.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

QPushButton* PlainButton(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

void AddCaptioned(QGridLayout* grid, const QString& caption, QWidget* field, int row, int column)
{
    grid->addWidget(new QLabel(caption, field->parentWidget()), row, column);
    grid->addWidget(field, row, column + 1);
}
