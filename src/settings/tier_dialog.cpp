/*
 * Edits one card tier, a row of czk. In add mode the number, name and kind come from Edit1, Edit2
 * and the combo, and the amounts from the panel the combo shows. In modify mode LoadRow fills the
 * DBEdit fields from the row and fixes the kind, and the save reads the DBEdit fields instead.
 * readKindFields checks the amounts for both modes before AddTier or ModifyTier writes. The
 * combo's index picks one of three stacked panels, and Enter on the combo moves into that panel.
 */
#include "settings/tier_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QStackedWidget>

#include "data/data_module.h"
#include "data/row_write.h"
#include "settings/card_catalogue.h"
#include "widgets/number_fields.h"
#include "widgets/form_helpers.h"

namespace {
// Each amount field accepts digits only, is 80 pixels wide, and has ExitDefault set with 0.
QLineEdit* stepField(const char* name, QWidget* parent, const QString& text)
{
    QLineEdit* e = NamedLineEdit(name, parent, text);
    DigitKeyFilter(e);
    ExitDefault(e, QStringLiteral("0"));
    e->setFixedWidth(80);
    return e;
}

const QString kStepError = QStringLiteral("储值卡优惠设置错误！");
}  // namespace

TFrmJCKSZ::TFrmJCKSZ(QWidget* owner) : CatalogueDialog(owner, QStringLiteral("储值卡设置"), "TFrmJCKSZ")
{
    Edit1 = NamedLineEdit("Edit1", this);
    Edit2 = NamedLineEdit("Edit2", this);
    bsSkinComboBox1 = new QComboBox(this);
    bsSkinComboBox1->setObjectName(QStringLiteral("bsSkinComboBox1"));
    bsSkinComboBox1->addItems({QStringLiteral("1：存款优惠"), QStringLiteral("2：消费金额转现金"), QStringLiteral("3：计次卡")});

    Panels = new QStackedWidget(this);
    Panels->setObjectName(QStringLiteral("Panels"));
    // Panels are added in combo order, so stacked pages 0, 1 and 2 match combo items 0, 1 and 2.
    auto panel = [this](const char* name) {
        auto* p = new QWidget(Panels);
        p->setObjectName(QLatin1String(name));
        auto* lay = new QGridLayout(p);
        lay->setContentsMargins(0, 4, 0, 4);
        Panels->addWidget(p);
        return std::pair{p, lay};
    };
    auto [p1, l1] = panel("bsSkinPanel1");
    Edit3 = stepField("Edit3", p1, QStringLiteral("100"));
    l1->addWidget(new QLabel(QStringLiteral("交费100元实际存入卡中"), p1), 0, 0);
    l1->addWidget(Edit3, 0, 1);
    l1->addWidget(new QLabel(QStringLiteral("元"), p1), 0, 2);
    l1->setColumnStretch(3, 1);
    auto [p2, l2] = panel("bsSkinPanel2");
    Edit4 = stepField("Edit4", p2, QStringLiteral("100"));
    Edit5 = stepField("Edit5", p2, QStringLiteral("100"));
    l2->addWidget(new QLabel(QStringLiteral("累计消费"), p2), 0, 0);
    l2->addWidget(Edit4, 0, 1);
    l2->addWidget(new QLabel(QStringLiteral("元"), p2), 0, 2);
    l2->addWidget(new QLabel(QStringLiteral("转换现金"), p2), 0, 3);
    l2->addWidget(Edit5, 0, 4);
    l2->addWidget(new QLabel(QStringLiteral("元"), p2), 0, 5);
    l2->setColumnStretch(6, 1);
    auto [p3, l3] = panel("bsSkinPanel3");
    Edit6 = stepField("Edit6", p3, QStringLiteral("100"));
    Edit7 = stepField("Edit7", p3, QStringLiteral("10"));
    l3->addWidget(new QLabel(QStringLiteral("交费"), p3), 0, 0);
    l3->addWidget(Edit6, 0, 1);
    l3->addWidget(new QLabel(QStringLiteral("元，可消费"), p3), 0, 2);
    l3->addWidget(Edit7, 0, 3);
    l3->addWidget(new QLabel(QStringLiteral("次"), p3), 0, 4);
    l3->setColumnStretch(5, 1);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("编         号："), this), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("优惠名称："), this), 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("优惠种类："), this), 2, 0);
    grid->addWidget(bsSkinComboBox1, 2, 1);
    grid->addWidget(Panels, 3, 0, 1, 2);
    Body()->addLayout(grid);

    DBEdit1 = AddBoundField(grid, Edit1, "DBEdit1");
    DBEdit2 = AddBoundField(grid, Edit2, "DBEdit2");
    DBEdit3 = NamedLineEdit("DBEdit3", this);
    // DBEdit3 and DBEdit4 hold the stored yhzl and yhl and stay hidden; Action3Execute takes the
    // kind from DBEdit3.
    DBEdit3->hide();
    DBEdit4 = NamedLineEdit("DBEdit4", this);
    DBEdit4->hide();
    DBEdit5 = AddBoundField(l2, Edit4, "DBEdit5");
    DBEdit6 = AddBoundField(l2, Edit5, "DBEdit6");
    DBEdit7 = AddBoundField(l3, Edit6, "DBEdit7");
    DBEdit8 = AddBoundField(l3, Edit7, "DBEdit8");
    for (QLineEdit* e : {DBEdit5, DBEdit6, DBEdit7, DBEdit8})
        e->setFixedWidth(80);

    EnterMovesFocus({Edit1, Edit2, bsSkinComboBox1});
    bsSkinComboBox1->installEventFilter(this);  // Enter goes on to the shown panel
    EnterMovesFocus({Edit4, Edit5});
    EnterMovesFocus({Edit6, Edit7});
    connect(bsSkinComboBox1, &QComboBox::currentIndexChanged, this, &TFrmJCKSZ::bsSkinComboBox1Change);
    // The explicit call brings the stacked widget into step with the combo's index 0, which was
    // set before the signal was connected.
    bsSkinComboBox1Change(0);
}

bool TFrmJCKSZ::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == bsSkinComboBox1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Edit3, Edit4 and Edit6 are the first fields of pages 0, 1 and 2, indexed by the
            // stacked widget's current page.
            QLineEdit* first[] = {Edit3, Edit4, Edit6};
            first[Panels->currentIndex()]->setFocus(Qt::TabFocusReason);
            // Returning true consumes the key, so the combo does not also handle Enter.
            return true;
        }
    }
    return CatalogueDialog::eventFilter(watched, event);
}

void TFrmJCKSZ::bsSkinComboBox1Change(int index)
{
    // The combo reports -1 when it has no current item; the panel is then left as it is.
    if (index >= 0)
        Panels->setCurrentIndex(index);
}

void TFrmJCKSZ::LoadRow()
{
    bsSkinComboBox1->setEnabled(false);  // a tier keeps its kind
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT id, kmc, yhzl, yhl, ljxf, zhje FROM czk WHERE id = ?"), {OriginalKey()},
                         q);
    if (!q.next())
        return;
    SetLoaded(RowValues(q));
    DBEdit1->setText(q.value(0).toString());
    DBEdit2->setText(q.value(1).toString());
    DBEdit3->setText(q.value(2).toString());
    DBEdit4->setText(q.value(3).toString());
    // Both stored amounts go to the second-panel fields DBEdit5 and DBEdit6 and to the third-panel
    // fields DBEdit7 and DBEdit8, so whichever panel the kind shows holds them.
    const QString ljxf = Money::fromVariant(q.value(4)).toString();
    const QString zhje = Money::fromVariant(q.value(5)).toString();
    DBEdit5->setText(ljxf);
    DBEdit6->setText(zhje);
    DBEdit7->setText(ljxf);
    DBEdit8->setText(zhje);
    // Kinds 1 to 3 select combo items 0 to 2, and any other value leaves the combo where it is.
    // Only kind 1 also derives Edit3 from yhl.
    switch (TierKindOf(DBEdit3->text())) {
    case 1:
        bsSkinComboBox1->setCurrentIndex(0);
        Edit3->setText(DepositPer100Text(q.value(3)));
        break;
    case 2:
        bsSkinComboBox1->setCurrentIndex(1);
        break;
    case 3:
        bsSkinComboBox1->setCurrentIndex(2);
        break;
    default:
        break;
    }
}

bool TFrmJCKSZ::readKindFields(TierRow& row, QLineEdit* ljxf, QLineEdit* zhje)
{
    // Deposit reads only Edit3 into per100; Other reads no amounts.
    if (row.kind == TierKind::Deposit)
        return CheckFieldMoney(Edit3, QStringLiteral("存入金额"), &row.per100, QStringLiteral("0"));
    if (row.kind == TierKind::Other)
        return true;
    const bool whole = false;  // a fraction gets the step message below
    // The captions follow the kind: 累计消费 and 转换现金 for SpendToCash, and 交费金额 and 可消费次数 otherwise.
    if (!CheckFieldMoney(ljxf, row.kind == TierKind::SpendToCash ? QStringLiteral("累计消费") : QStringLiteral("交费金额"),
                         &row.ljxf, QStringLiteral("0"), whole) ||
        !CheckFieldMoney(zhje, row.kind == TierKind::SpendToCash ? QStringLiteral("转换现金") : QStringLiteral("可消费次数"),
                         &row.zhje, QStringLiteral("0")))
        return false;
    // The pair is tested as a step only after both amounts pass their own checks; a failure puts
    // focus on the first amount field.
    if (!TierStepValid(row))
        return Refuse(kStepError, ljxf);
    return true;
}

void TFrmJCKSZ::Action2Execute()
{
    TierRow row;
    row.id = Edit1->text().trimmed();
    row.kmc = Edit2->text().trimmed();
    // Checks run in order: empty number, empty name, then a number already in czk, each refusing
    // at its own field. The amounts are read only after all three pass.
    if (row.id.isEmpty())
        return (void)Refuse(QStringLiteral("编号不能为空"), Edit1);
    if (row.kmc.isEmpty())
        return (void)Refuse(QStringLiteral("优惠名称不能为空"), Edit2);
    if (KeyExists("czk", "id", row.id))
        return (void)Refuse(kDuplicateCardCode, Edit1);
    // The combo index plus 1 gives the kind value, the same numbering that LoadRow maps back with
    // cases 1 to 3.
    row.kind = static_cast<TierKind>(bsSkinComboBox1->currentIndex() + 1);
    const bool kind2 = row.kind == TierKind::SpendToCash;
    // SpendToCash reads the second panel's Edit4 and Edit5; every other kind passes Edit6 and
    // Edit7, which readKindFields ignores for Deposit and Other.
    if (!readKindFields(row, kind2 ? Edit4 : Edit6, kind2 ? Edit5 : Edit7))
        return;
    if (Report(AddTier(row), Edit1))
        FinishAdd();
}

void TFrmJCKSZ::Action3Execute()
{
    if (!CheckLoaded(TierGoneText(OriginalKey())))
        return;
    TierRow row;
    row.id = DBEdit1->text().trimmed();
    row.kmc = DBEdit2->text().trimmed();
    // The kind comes from the stored yhzl in DBEdit3, not from the combo, which LoadRow disabled.
    row.kind = static_cast<TierKind>(TierKindOf(DBEdit3->text()));
    const bool kind2 = row.kind == TierKind::SpendToCash;
    if (!readKindFields(row, kind2 ? DBEdit5 : DBEdit7, kind2 ? DBEdit6 : DBEdit8))
        return;
    // ModifyTier receives the original key and the row values LoadRow stored through SetLoaded,
    // next to the edited row.
    if (Report(ModifyTier(OriginalKey(), *Loaded(), row), DBEdit1))
        FinishModify();
}
