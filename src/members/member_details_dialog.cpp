/*
 * Shows one member record read-only. Each row pairs a caption with a selectable, word-wrapped
 * label filled from one column of the record. The button, F4 and F5 each close the dialog by
 * rejecting it.
 */
#include "members/member_details_dialog.h"
#include "widgets/form_placement.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

#include "data/formats.h"
#include "widgets/form_helpers.h"

namespace {

// Turns a column into display text. A null value gives an empty string. A column the record lacks
// also yields a null QVariant, so it shows blank as well. Doubles go through FormatNumber, and any
// other type uses QVariant's string form.
QString Shown(const QSqlRecord& r, const char* column)
{
    const QVariant v = r.value(QLatin1String(column));
    if (v.isNull())
        return {};
    // Amounts in the one number form ("110", "0.3").
    if (v.typeId() == QMetaType::Double)
        return FormatNumber(v.toDouble());
    return v.toString();
}

}  // namespace

TFrmCKHHXX::TFrmCKHHXX(const QSqlRecord& member, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmCKHHXX"));
    setWindowTitle(QStringLiteral("查看会员信息"));
    PrepareModalForm(this);

    struct Row {
        const char* caption;
        const char* column;
    };
    // Each entry gives the caption and the record column; the column also names the value label.
    static const Row rows[] = {
        {"会员卡号：", "hykh"}, {"会员姓名：", "hyxm"}, {"卡的类型：", "klxmc"},
        {"卡的名称：", "kmc"},  {"当前余额：", "knje"}, {"累计消费：", "hyje"},
        {"备        注：", "qtxx"},
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    int i = 0;
    for (const Row& r : rows) {
        auto* caption = new QLabel(QString::fromUtf8(r.caption), this);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        auto* value = new QLabel(Shown(member, r.column), this);
        // For example, the balance row's label is named "Label_knje".
        value->setObjectName(QStringLiteral("Label_") + QLatin1String(r.column));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setMinimumWidth(220);
        value->setWordWrap(true);
        grid->addWidget(caption, i, 0);
        grid->addWidget(value, i, 1);
        ++i;
    }

    auto* close = new QPushButton(QStringLiteral("取消返回(F5)"), this);
    close->setObjectName(QStringLiteral("bsSkinButton1"));
    // The button is not default, so Enter does not close the dialog through it.
    close->setAutoDefault(false);
    close->setDefault(false);
    connect(close, &QPushButton::clicked, this, &TFrmCKHHXX::Action2Execute);

    // Both key actions only reject; F5 repeats the button, and F4 closes the same way.
    AddKeyAction(this, "Action1", QStringLiteral("取消(F4)"), Qt::Key_F4, [this] { Action1Execute(); });
    AddKeyAction(this, "Action2", QStringLiteral("取消返回(F5)"), Qt::Key_F5, [this] { Action2Execute(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addStretch();
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(24, 20, 24, 16);
    lay->addLayout(grid);
    lay->addSpacing(12);
    lay->addLayout(buttons);
}

// Both actions reject, so the caller's exec returns Rejected whichever way the dialog is closed.
void TFrmCKHHXX::Action1Execute() { reject(); }
void TFrmCKHHXX::Action2Execute() { reject(); }
