/*
 * Implements the "修改会员消费" dialog for an existing consumption. The caller fills the member labels
 * and the hidden labels; label 9 holds the consumption id that FormShow and the save both read. On
 * first show, FormShow lists the consumption's goods lines and loads its stored remark into both
 * the field and the remark editor. Only the remark and the date can change. Saving goes through
 * ModifyConsumption with the remark loaded earlier, optionally reprints the receipt, and sets
 * ConsumeResultFlag before accepting.
 */
#include "consumption/modify_consumption_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "app/print_failure.h"
#include "app/prompt.h"
#include "app/receipt_settings.h"
#include "app/shared_values.h"
#include "consumption/basket.h"
#include "consumption/consumption_boxes_ui.h"
#include "consumption/consumption_editor.h"
#include "consumption/receipt_preview_form.h"
#include "data/catalogue_save.h"
#include "data/formats.h"
#include "widgets/form_helpers.h"
#include "widgets/form_placement.h"

TFrmXGHYXF::TFrmXGHYXF(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TFrmXGHYXF"));
    setWindowTitle(QStringLiteral("修改会员消费"));
    PrepareModalForm(this);
    setModal(true);

    auto* root = new QVBoxLayout(this);
    auto* memberBox = MakeMemberValuesBox(this, {bsSkinStdLabel12, bsSkinStdLabel17, bsSkinStdLabel21, bsSkinStdLabel22,
                                                 bsSkinStdLabel23, bsSkinStdLabel25, bsSkinStdLabel26, bsSkinStdLabel27});
    // These four labels are never shown. They hold values that the save and the reprint read from
    // their text.
    for (QLabel** hidden : {&bsSkinStdLabel9, &bsSkinStdLabel5, &bsSkinStdLabel11, &bsSkinStdLabel15}) {
        *hidden = new QLabel(memberBox);
        (*hidden)->hide();
    }
    bsSkinStdLabel9->setObjectName(QStringLiteral("bsSkinStdLabel9"));
    bsSkinStdLabel5->setObjectName(QStringLiteral("bsSkinStdLabel5"));
    bsSkinStdLabel11->setObjectName(QStringLiteral("bsSkinStdLabel11"));
    bsSkinStdLabel15->setObjectName(QStringLiteral("bsSkinStdLabel15"));
    root->addWidget(memberBox);

    // The goods lines of the consumption; their controls stay inert here.
    auto* goodsBox = new QGroupBox(QStringLiteral("添加详细消费项目"), this);
    auto* gv = new QVBoxLayout(goodsBox);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("输入商品编码或名称："), goodsBox));
    auto* search = new QLineEdit(goodsBox);
    search->setObjectName(QStringLiteral("bsSkinEdit1"));
    searchRow->addWidget(search, 1);
    searchRow->addWidget(PlainButton(QStringLiteral("查找(Ctrl+F)"), "bsSkinXFormButton1", goodsBox));
    searchRow->addWidget(PlainButton(QStringLiteral("浏览(Ctrl+L)"), "bsSkinXFormButton4", goodsBox));
    searchRow->addWidget(PlainButton(QStringLiteral("删除(Ctrl+D)"), "bsSkinXFormButton2", goodsBox));
    gv->addLayout(searchRow);
    DBGridEh1 = MakeReadOnlyGrid(goodsBox);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    m_lines = new QStandardItemModel(0, 7, DBGridEh1);
    m_lines->setHorizontalHeaderLabels({QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单价"),
                                        QStringLiteral("打折率"), QStringLiteral("数量"), QStringLiteral("折合单价"),
                                        QStringLiteral("合计金额")});
    DBGridEh1->setModel(m_lines);
    gv->addWidget(DBGridEh1, 1);
    auto* countRow = new QHBoxLayout;
    countRow->addStretch();
    countRow->addWidget(new QLabel(QStringLiteral("修改最后消费数目："), goodsBox));
    auto* count = new QLineEdit(goodsBox);
    count->setObjectName(QStringLiteral("bsSkinEdit2"));
    count->setMaximumWidth(80);
    countRow->addWidget(count);
    countRow->addWidget(PlainButton(QStringLiteral("修改"), "bsSkinButton4", goodsBox));
    gv->addLayout(countRow);
    root->addWidget(goodsBox, 1);

    // The box creates the widgets named in this list into these members, which the rest of the
    // constructor and the slots then use.
    auto* payBox = MakeConsumptionEntryBox(this, {m_remarkStack, bsSkinCalcCurrencyEdit1, bsSkinComboBox1, bsSkinDateEdit2,
                                                  Edit1, bsSkinButton1, bsSkinCheckRadioBox4, bsSkinExPanel1, Memo1,
                                                  bsSkinButton2, bsSkinButton3});
    // Only the remark and the date change here; the amount is as it was charged.
    bsSkinCalcCurrencyEdit1->setReadOnly(true);
    bsSkinDateEdit2->setCalendarPopup(true);
    root->addWidget(payBox);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    SaveButton = PlainButton(QStringLiteral("收费确定(F5)"), "bsSkinButtonAction2", this);
    CloseButton = PlainButton(QStringLiteral("关闭返回(F4)"), "bsSkinButtonAction1", this);
    SaveButton->setMinimumSize(130, 34);
    CloseButton->setMinimumSize(130, 34);
    bottom->addWidget(SaveButton);
    bottom->addWidget(CloseButton);
    root->addLayout(bottom);

    connect(SaveButton, &QPushButton::clicked, this, &TFrmXGHYXF::Action2Execute);
    connect(CloseButton, &QPushButton::clicked, this, &TFrmXGHYXF::Action1Execute);
    connect(bsSkinButton1, &QPushButton::clicked, this, &TFrmXGHYXF::EditRemarkClick);
    connect(bsSkinButton2, &QPushButton::clicked, this, &TFrmXGHYXF::RemarkOkClick);
    connect(bsSkinButton3, &QPushButton::clicked, this, &TFrmXGHYXF::RemarkCloseClick);

    // The default outputs are kept except for the report printer, which is replaced by a preview.
    Outputs = DefaultReceiptOutputs();
    Outputs.report = [this](const QString& memo) {
        // A reprint on the report printer is shown in the preview, not printed unseen.
        Tfpreview* preview = EnsureReceiptPreview();
        preview->SetMemoText(memo);
        // The note passed to ShowReport says the change is already saved, because a reprint only
        // happens after ModifyConsumption succeeds.
        preview->ShowReport(ConsumptionSavedNote());  // the change is stored before the reprint
        return true;
    };
    resize(860, 600);
}

void TFrmXGHYXF::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // FormShow runs once, on the first show, after the caller has set the hidden labels it reads.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmXGHYXF::FormShow()
{
    // The points rule list is filled and then disabled, since the rule of a recorded consumption
    // is not changed here.
    bsSkinComboBox1->clear();
    bsSkinComboBox1->addItems(PointsRuleList());
    bsSkinComboBox1->setCurrentIndex(bsSkinComboBox1->count() > 0 ? 0 : -1);
    bsSkinComboBox1->setEnabled(false);

    const QString id = bsSkinStdLabel9->text().trimmed();
    // The goods grid is emptied before the lines of the consumption in label 9 are added.
    m_lines->removeRows(0, m_lines->rowCount());
    int r = 0;
    for (const ConsumptionLine& l : ConsumptionLines(id)) {
        const QStringList cells{l.spid, l.spmc, l.dj, l.dzl, l.sl, l.zhje, l.hjje};
        for (int c = 0; c < cells.size(); ++c)
            m_lines->setItem(r, c, new QStandardItem(cells.at(c)));
        ++r;
    }
    // The remark editor and the field both start with the stored remark.
    StoredConsumption row;
    // The stored remark is kept as m_loadedRemark, so the save can tell whether another counter
    // changed it since.
    if (ReadConsumption(id, &row)) {
        Edit1->setText(row.bz);
        Memo1->setPlainText(row.bz);
        m_loadedRemark = row.bz;
    } else {
        // A consumption that cannot be read leaves m_loadedRemark empty and marks the caller's
        // list stale.
        m_listStale = true;  // deleted at another counter: the save says so
    }
    bsSkinCheckRadioBox4->setChecked(false);
    Edit1->setFocus();
}

void TFrmXGHYXF::EditRemarkClick()
{
    // Opening the editor shows the memo panel and copies the memo text into the field.
    m_remarkStack->setCurrentWidget(bsSkinExPanel1);
    Edit1->setText(Memo1->toPlainText());
    Memo1->setFocus();
}

void TFrmXGHYXF::RemarkOkClick()
{
    // OK copies the trimmed memo into the field and returns to the first page of the stack.
    Edit1->setText(Memo1->toPlainText().trimmed());
    m_remarkStack->setCurrentIndex(0);
}

// Closing returns to the first page without copying the memo, so the field keeps the text it
// already had.
void TFrmXGHYXF::RemarkCloseClick() { m_remarkStack->setCurrentIndex(0); }

void TFrmXGHYXF::Action2Execute()
{
    // The disabled button also blocks F5, which calls this slot directly, so one save cannot start
    // twice.
    if (!SaveButton->isEnabled())
        return;
    SaveButton->setEnabled(false);
    // Only what the operator changed is written; a consumption deleted meanwhile
    // fails here, before any receipt.
    const SaveResult r = ModifyConsumption(bsSkinStdLabel9->text(), m_loadedRemark, Edit1->text(),
                                           bsSkinStdLabel5->text(), bsSkinDateEdit2->date());
    SaveButton->setEnabled(true);
    if (!r.ok()) {
        // A consumption changed or deleted elsewhere marks the caller's list as stale before the
        // error is shown.
        if (r.rowChangedOrGone())
            m_listStale = true;
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + r.message);
        return;
    }
    // Saved; the receipt again cannot undo that.
    if (bsSkinCheckRadioBox4->isChecked()) {
        const ReceiptData data =
            ReprintReceiptData(bsSkinStdLabel9->text(), bsSkinStdLabel12->text(), bsSkinStdLabel17->text(),
                               bsSkinStdLabel15->text(), bsSkinCalcCurrencyEdit1->text().trimmed(),
                               bsSkinStdLabel11->text(), bsSkinStdLabel5->text());
        const ReceiptPrintOutcome out = PrintReceipt(data, ReceiptSettings::Load(), Outputs, this);
        // When the receipt refuses a zero amount, the dialog is rejected without setting
        // ConsumeResultFlag, even though the change is already stored.
        if (out.refusedZero) {
            reject();
            return;
        }
    }
    ConsumeResultFlag = true;
    accept();
}

void TFrmXGHYXF::Action1Execute()
{
    // Closing clears the flag, so the caller treats this as no change.
    ConsumeResultFlag = false;
    reject();
}

void TFrmXGHYXF::keyPressEvent(QKeyEvent* e)
{
    // F5 and F4 call the slots directly rather than clicking the buttons, and Enter only moves the
    // focus onward, so Enter never saves.
    switch (e->key()) {
    case Qt::Key_F5:
        Action2Execute();
        return;
    case Qt::Key_F4:
        Action1Execute();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();  // Enter never saves
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}
