/*
 * A modal dialog that splits one goods line's commission among staff. SetLine() stores the line in
 * labels and members. On first show, FormShow() fills the staff list and builds a CommissionModel
 * from line(). Add opens the share panel for the selected person. Save writes the share through
 * the model, then moves that person from the staff list into the grid. Delete reverses that. Each
 * share is written when it is saved, so Confirm only closes the dialog.
 */
#include "consumption/commission_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <exception>

#include "app/prompt.h"
#include "app/shared_values.h"
#include "data/row_write.h"
#include "widgets/form_helpers.h"
#include "widgets/form_placement.h"
#include "widgets/number_fields.h"

namespace {
// These are item data roles. The staff id sits on both the list items and the grid name items; the
// written row id and the typed share text sit only on the grid name items.
constexpr int kStaffIdRole = Qt::UserRole;
constexpr int kRowIdRole = Qt::UserRole + 1;
constexpr int kShareRole = Qt::UserRole + 2;

// Makes an empty label with an object name, owned by the given parent.
QLabel* named(const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}
}  // namespace

TFrmYGTC::TFrmYGTC(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TFrmYGTC"));
    setWindowTitle(QStringLiteral("员工提成"));
    setModal(true);
    PrepareModalForm(this);
    auto* root = new QVBoxLayout(this);

    auto* goodsBox = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* gg = new QGridLayout(goodsBox);
    bsSkinStdLabel2 = named("bsSkinStdLabel2", goodsBox);
    bsSkinStdLabel13 = named("bsSkinStdLabel13", goodsBox);
    bsSkinStdLabel11 = named("bsSkinStdLabel11", goodsBox);
    bsSkinStdLabel14 = named("bsSkinStdLabel14", goodsBox);
    for (QLabel* l : {bsSkinStdLabel2, bsSkinStdLabel13, bsSkinStdLabel11, bsSkinStdLabel14})
        l->setStyleSheet(QStringLiteral("color: blue;"));
    AddCaptioned(gg, QStringLiteral("商品编号："), bsSkinStdLabel2, 0, 0);
    AddCaptioned(gg, QStringLiteral("商品名称："), bsSkinStdLabel13, 0, 2);
    AddCaptioned(gg, QStringLiteral("商品售价："), bsSkinStdLabel11, 1, 0);
    AddCaptioned(gg, QStringLiteral("消费数量："), bsSkinStdLabel14, 1, 2);
    gg->setColumnStretch(1, 1);
    gg->setColumnStretch(3, 1);
    // These hidden labels only carry the card number, the line rate and the consumption id, which
    // line() reads back.
    bsSkinStdLabel9 = named("bsSkinStdLabel9", goodsBox);
    bsSkinStdLabel15 = named("bsSkinStdLabel15", goodsBox);
    bsSkinStdLabel17 = named("bsSkinStdLabel17", goodsBox);
    for (QLabel* l : {bsSkinStdLabel9, bsSkinStdLabel15, bsSkinStdLabel17})
        l->hide();
    root->addWidget(goodsBox);

    auto* shareBox = new QGroupBox(QStringLiteral("提成设置"), this);
    auto* sg = new QGridLayout(shareBox);
    sg->addWidget(new QLabel(QStringLiteral("所有员工"), shareBox), 0, 0);
    sg->addWidget(new QLabel(QStringLiteral("该商品提成的员工"), shareBox), 0, 2);
    bsSkinListBox1 = new QListWidget(shareBox);
    bsSkinListBox1->setObjectName(QStringLiteral("bsSkinListBox1"));
    sg->addWidget(bsSkinListBox1, 1, 0);
    auto* buttons = new QVBoxLayout;
    bsSkinButton1 = PlainButton(QStringLiteral("添加"), "bsSkinButton1", shareBox);
    bsSkinButton2 = PlainButton(QStringLiteral("删除"), "bsSkinButton2", shareBox);
    bsSkinButton3 = PlainButton(QStringLiteral("确定"), "bsSkinButton3", shareBox);
    buttons->addStretch();
    buttons->addWidget(bsSkinButton1);
    buttons->addWidget(bsSkinButton2);
    buttons->addStretch();
    buttons->addWidget(bsSkinButton3);
    sg->addLayout(buttons, 1, 1);
    // Column 1's title is the kind-1 title by default. FormShow() replaces it with the title of
    // the goods' kind.
    ValueListEditor1 = new QTableWidget(0, 2, shareBox);
    ValueListEditor1->setObjectName(QStringLiteral("ValueListEditor1"));
    ValueListEditor1->setHorizontalHeaderLabels({QStringLiteral("员工姓名"), QStringLiteral("提成比例(%)")});
    ValueListEditor1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ValueListEditor1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ValueListEditor1->setSelectionMode(QAbstractItemView::SingleSelection);
    ValueListEditor1->verticalHeader()->hide();
    ValueListEditor1->horizontalHeader()->setStretchLastSection(true);
    sg->addWidget(ValueListEditor1, 1, 2);
    sg->setColumnStretch(0, 2);
    sg->setColumnStretch(2, 3);

    // The share panel, shown below the lists while one share is entered.
    bsSkinPanel1 = new QGroupBox(QStringLiteral("多员工提成设置"), shareBox);
    bsSkinPanel1->setObjectName(QStringLiteral("bsSkinPanel1"));
    auto* pg = new QGridLayout(bsSkinPanel1);
    bsSkinStdLabel1 = named("bsSkinStdLabel1", bsSkinPanel1);
    bsSkinStdLabel1->setStyleSheet(QStringLiteral("color: red;"));
    // As tall from the start as the Chinese text it will hold (the fallback
    // font is taller), so that filling it does not move what lies above.
    bsSkinStdLabel1->setMinimumHeight(bsSkinStdLabel1->fontMetrics().boundingRect(QStringLiteral("提成")).height());
    pg->addWidget(bsSkinStdLabel1, 0, 0, 1, 5);
    bsSkinStdLabel4 = named("bsSkinStdLabel4", bsSkinPanel1);
    bsSkinStdLabel4->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    pg->addWidget(bsSkinStdLabel4, 1, 0);
    bsSkinStdLabel3 = named("bsSkinStdLabel3", bsSkinPanel1);
    bsSkinStdLabel3->setText(QStringLiteral("提成比例："));
    pg->addWidget(bsSkinStdLabel3, 1, 1);
    bsSkinEdit1 = new QLineEdit(bsSkinPanel1);
    bsSkinEdit1->setObjectName(QStringLiteral("bsSkinEdit1"));
    MakeNumberField(bsSkinEdit1, true);
    pg->addWidget(bsSkinEdit1, 1, 2);
    bsSkinStdLabel5 = named("bsSkinStdLabel5", bsSkinPanel1);
    bsSkinStdLabel5->setText(QStringLiteral("%"));
    pg->addWidget(bsSkinStdLabel5, 1, 3);
    auto* pb = new QHBoxLayout;
    bsSkinButton4 = PlainButton(QStringLiteral("保存"), "bsSkinButton4", bsSkinPanel1);
    bsSkinButton5 = PlainButton(QStringLiteral("取消"), "bsSkinButton5", bsSkinPanel1);
    pb->addWidget(bsSkinButton4);
    pb->addWidget(bsSkinButton5);
    pg->addLayout(pb, 1, 4);
    pg->setColumnStretch(2, 1);
    // Its place is kept while it is hidden, so that opening and closing it
    // never moves the buttons under the operator's next click.
    QSizePolicy keepPlace = bsSkinPanel1->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    bsSkinPanel1->setSizePolicy(keepPlace);
    bsSkinPanel1->hide();
    sg->addWidget(bsSkinPanel1, 2, 0, 1, 3);
    root->addWidget(shareBox, 1);

    // Delete stays off until the grid holds at least one share.
    bsSkinButton2->setEnabled(false);
    connect(bsSkinButton1, &QPushButton::clicked, this, &TFrmYGTC::bsSkinButton1Click);
    // A double-click on a staff member works like Add.
    connect(bsSkinListBox1, &QListWidget::itemDoubleClicked, this, &TFrmYGTC::bsSkinButton1Click);
    connect(bsSkinButton2, &QPushButton::clicked, this, &TFrmYGTC::bsSkinButton2Click);
    connect(bsSkinButton3, &QPushButton::clicked, this, &TFrmYGTC::bsSkinButton3Click);
    connect(bsSkinButton4, &QPushButton::clicked, this, &TFrmYGTC::bsSkinButton4Click);
    connect(bsSkinButton5, &QPushButton::clicked, this, &TFrmYGTC::bsSkinButton5Click);
    EnterMovesFocus({bsSkinEdit1, bsSkinButton4});
    // The filter refills the share field with the remainder when it loses focus while empty.
    bsSkinEdit1->installEventFilter(this);
    resize(560, 420);
}

TFrmYGTC::~TFrmYGTC() = default;

// This must be called before the dialog is shown, because FormShow() reads line() only once, on
// the first show.
void TFrmYGTC::SetLine(const CommissionLine& l)
{
    bsSkinStdLabel2->setText(l.goodsId.trimmed());
    bsSkinStdLabel13->setText(l.goodsName.trimmed());
    bsSkinStdLabel11->setText(l.priceText.trimmed());
    bsSkinStdLabel14->setText(l.quantityText.trimmed());
    bsSkinStdLabel9->setText(l.cardNo.trimmed());
    bsSkinStdLabel15->setText(l.rateText.trimmed());
    bsSkinStdLabel17->setText(l.consumptionId.trimmed());
    LineId = l.lineId;
    LineTable = l.lineTable;
    SaveMode = l.saveMode;
}

// Rebuilds the line from the trimmed label texts that SetLine() wrote, plus the stored id, table
// and mode.
CommissionLine TFrmYGTC::line() const
{
    CommissionLine l;
    l.goodsId = bsSkinStdLabel2->text();
    l.goodsName = bsSkinStdLabel13->text();
    l.priceText = bsSkinStdLabel11->text();
    l.quantityText = bsSkinStdLabel14->text();
    l.cardNo = bsSkinStdLabel9->text();
    l.rateText = bsSkinStdLabel15->text();
    l.consumptionId = bsSkinStdLabel17->text();
    l.lineId = LineId;
    l.lineTable = LineTable;
    l.saveMode = SaveMode;
    return l;
}

// The m_shown guard keeps a later show from reloading the staff list and building a new model. A
// new model would restart the remainder at the full total and forget the shares already saved.
void TFrmYGTC::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

bool TFrmYGTC::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the share field empty puts the remainder back as its value.
    if (watched == bsSkinEdit1 && event->type() == QEvent::FocusOut && m_model &&
        bsSkinEdit1->text().trimmed().isEmpty())
        bsSkinEdit1->setText(m_model->rest().toString());
    return QDialog::eventFilter(watched, event);
}

// m_staffCount keeps the full number of staff. Each saved share takes its person off the list, so
// the count minus the list's size gives how many have a share.
void TFrmYGTC::FormShow()
{
    bsSkinListBox1->clear();
    m_staffCount = 0;
    for (const StaffMember& s : ReadStaff()) {
        auto* item = new QListWidgetItem(s.name, bsSkinListBox1);
        item->setData(kStaffIdRole, s.id);
        ++m_staffCount;
    }
    m_model = std::make_unique<CommissionModel>(line());
    // For kind 0, the default column title and the "%" unit stay in place.
    if (m_model->kind() == 1 || m_model->kind() == 2) {
        ValueListEditor1->setHorizontalHeaderItem(1, new QTableWidgetItem(m_model->valueTitle()));
        bsSkinStdLabel5->setText(m_model->unit());
    }
    ValueListEditor1->setRowCount(0);
    bsSkinButton2->setEnabled(false);
    // With no staff at all, Add stays disabled and no row is selected.
    bsSkinButton1->setEnabled(bsSkinListBox1->count() > 0);
    if (bsSkinListBox1->count() > 0)
        bsSkinListBox1->setCurrentRow(0);
}

void TFrmYGTC::bsSkinButton1Click()
{
    QListWidgetItem* item = bsSkinListBox1->currentItem();
    // The isEnabled check also stops a double-click after Add was switched off because everyone
    // already has a share.
    if (!item || !m_model || !bsSkinButton1->isEnabled())
        return;
    // Remembers which list item the panel is for. Save removes that exact item, and Cancel forgets
    // it.
    m_panelStaff = item;
    bsSkinStdLabel4->setText(item->text());
    // Example: with 5 staff and 3 still on the list, the text says 2 staff already have a share.
    const int shared = m_staffCount - bsSkinListBox1->count();
    if (m_model->kind() == 1 || m_model->kind() == 2) {
        bsSkinStdLabel1->setText(m_model->remainingText(shared));
        bsSkinStdLabel3->setText(m_model->caption());
    }
    const QString rest = m_model->rest().toString();
    // The field starts with the whole remainder, selected, so typing replaces it.
    bsSkinEdit1->setText(rest);
    bsSkinPanel1->show();
    bsSkinEdit1->setFocus();
    bsSkinEdit1->selectAll();
}

void TFrmYGTC::bsSkinButton4Click()
{
    if (!m_model || !m_panelStaff)
        return;
    // An emptied field takes back the remainder, as leaving it would.
    if (bsSkinEdit1->text().trimmed().isEmpty())
        bsSkinEdit1->setText(m_model->rest().toString());
    // Drops the trailing full-width colon, so "提成比例：" names the field as "提成比例" in number-check
    // messages.
    const QString caption = bsSkinStdLabel3->text().chopped(1);
    double value = 0;
    if (!CheckFieldNumber(bsSkinEdit1, caption, &value))
        return;
    // The share comes from the text ReadFieldNumber returns. The same text is shown in the grid
    // and kept under kShareRole, so Delete gives back exactly the amount that was saved.
    const FieldNumber typed = ReadFieldNumber(bsSkinEdit1->text(), caption);
    const Money share = Money::parse(typed.text);
    // A share is refused when nothing is left or it exceeds the remainder. Example: remainder 10
    // and share 12 leave -2, so it is refused. The panel closes and nothing is written.
    if (m_model->refuses(share)) {
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("员工提成不能小于零"));
        bsSkinPanel1->hide();
        return;
    }
    const qint64 staffId = m_panelStaff->data(kStaffIdRole).toLongLong();
    qint64 rowId = 0;
    try {
        rowId = m_model->save(staffId, share);
    } catch (const std::exception& e) {
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + QString::fromUtf8(e.what()));
        return;
    }
    // Written: now the screen follows.
    const int row = ValueListEditor1->rowCount();
    ValueListEditor1->insertRow(row);
    auto* name = new QTableWidgetItem(m_panelStaff->text());
    name->setData(kStaffIdRole, staffId);
    name->setData(kRowIdRole, rowId);
    name->setData(kShareRole, typed.text);
    ValueListEditor1->setItem(row, 0, name);
    ValueListEditor1->setItem(row, 1, new QTableWidgetItem(typed.text));
    ValueListEditor1->selectRow(row);
    // Taking the person off the staff list keeps them from getting a second share.
    delete bsSkinListBox1->takeItem(bsSkinListBox1->row(m_panelStaff));
    m_panelStaff = nullptr;
    if (bsSkinListBox1->count() > 0)
        bsSkinListBox1->setCurrentRow(0);
    else
        bsSkinButton1->setEnabled(false);
    bsSkinPanel1->hide();
    bsSkinButton2->setEnabled(true);
}

// Delete works on the selected grid row. With no row selected or no model, nothing happens.
void TFrmYGTC::bsSkinButton2Click()
{
    const int row = ValueListEditor1->currentRow();
    if (!m_model || row < 0)
        return;
    QTableWidgetItem* name = ValueListEditor1->item(row, 0);
    // The share given back is the exact text stored when it was saved, not the cell's display.
    const Money share = Money::parse(name->data(kShareRole).toString());
    try {
        m_model->remove(name->data(kRowIdRole).toLongLong(), share, name->text());
    } catch (const RowGone& e) {
        // Already deleted at another counter: said so, and the share leaves the grid too.
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        // Any other failure returns with the screen unchanged, matching the model's unchanged
        // remainder.
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + QString::fromUtf8(e.what()));
        return;
    }
    // The person goes back to the end of the staff list with their staff id, and the first row
    // becomes current.
    auto* item = new QListWidgetItem(name->text(), bsSkinListBox1);
    item->setData(kStaffIdRole, name->data(kStaffIdRole));
    bsSkinListBox1->setCurrentRow(0);
    bsSkinButton1->setEnabled(true);
    // This is checked before removeRow, so deleting the last grid row turns Delete off.
    if (ValueListEditor1->rowCount() == 1)
        bsSkinButton2->setEnabled(false);
    ValueListEditor1->removeRow(row);
}

void TFrmYGTC::bsSkinButton5Click()
{
    bsSkinPanel1->hide();
    m_panelStaff = nullptr;
}

void TFrmYGTC::bsSkinButton3Click() { accept(); }

// The dialog lives on the stack. FrmYGTC points to it only while exec() runs and is cleared before
// the dialog is destroyed.
void RunCommissionDialog(QWidget* owner, const CommissionLine& line)
{
    TFrmYGTC dlg(owner);
    dlg.SetLine(line);
    FrmYGTC = &dlg;
    dlg.exec();
    FrmYGTC = nullptr;
}
