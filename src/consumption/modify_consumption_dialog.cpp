#include "consumption/modify_consumption_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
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

#include "app/prompt.h"
#include "app/receipt_settings.h"
#include "app/shared_values.h"
#include "consumption/basket.h"
#include "consumption/consumption_editor.h"
#include "consumption/receipt_preview_form.h"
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
    auto* memberBox = new QGroupBox(QStringLiteral("会员信息"), this);
    auto* mg = new QGridLayout(memberBox);
    bsSkinStdLabel12 = ValueLabel("bsSkinStdLabel12", memberBox, "red");
    bsSkinStdLabel17 = ValueLabel("bsSkinStdLabel17", memberBox, "red");
    bsSkinStdLabel21 = ValueLabel("bsSkinStdLabel21", memberBox);
    bsSkinStdLabel22 = CaptionLabel(QString(), memberBox);
    bsSkinStdLabel22->setObjectName(QStringLiteral("bsSkinStdLabel22"));
    bsSkinStdLabel23 = ValueLabel("bsSkinStdLabel23", memberBox);
    bsSkinStdLabel25 = CaptionLabel(QString(), memberBox);
    bsSkinStdLabel25->setObjectName(QStringLiteral("bsSkinStdLabel25"));
    bsSkinStdLabel26 = ValueLabel("bsSkinStdLabel26", memberBox);
    bsSkinStdLabel27 = ValueLabel("bsSkinStdLabel27", memberBox);
    mg->addWidget(CaptionLabel(QStringLiteral("会员卡号："), memberBox), 0, 0);
    mg->addWidget(bsSkinStdLabel12, 0, 1);
    mg->addWidget(CaptionLabel(QStringLiteral("会员姓名："), memberBox), 0, 2);
    mg->addWidget(bsSkinStdLabel17, 0, 3);
    mg->addWidget(CaptionLabel(QStringLiteral("会员级别："), memberBox), 0, 4);
    mg->addWidget(bsSkinStdLabel21, 0, 5);
    mg->addWidget(bsSkinStdLabel22, 1, 0);
    mg->addWidget(bsSkinStdLabel23, 1, 1);
    mg->addWidget(bsSkinStdLabel25, 1, 2);
    mg->addWidget(bsSkinStdLabel26, 1, 3);
    mg->addWidget(CaptionLabel(QStringLiteral("累计金额："), memberBox), 1, 4);
    mg->addWidget(bsSkinStdLabel27, 1, 5);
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

    auto* payBox = new QGroupBox(QStringLiteral("消费及打折"), this);
    auto* pbl = new QVBoxLayout(payBox);
    m_remarkStack = new QStackedWidget(payBox);
    auto* controls = new QWidget(m_remarkStack);
    auto* cg = new QGridLayout(controls);
    cg->setContentsMargins(0, 0, 0, 0);
    bsSkinCalcCurrencyEdit1 = new QLineEdit(controls);
    bsSkinCalcCurrencyEdit1->setObjectName(QStringLiteral("bsSkinCalcCurrencyEdit1"));
    bsSkinCalcCurrencyEdit1->setReadOnly(true);
    bsSkinCalcCurrencyEdit1->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    cg->addWidget(CaptionLabel(QStringLiteral("此次消费金额共计："), controls), 0, 0);
    cg->addWidget(bsSkinCalcCurrencyEdit1, 0, 1);
    auto* ruleRow = new QHBoxLayout;
    ruleRow->addWidget(new QLabel(QStringLiteral("消费"), controls));
    bsSkinComboBox1 = new QComboBox(controls);
    bsSkinComboBox1->setObjectName(QStringLiteral("bsSkinComboBox1"));
    bsSkinComboBox1->setMinimumWidth(70);
    ruleRow->addWidget(bsSkinComboBox1);
    ruleRow->addWidget(new QLabel(QStringLiteral("元积一分"), controls));
    ruleRow->addStretch();
    cg->addLayout(ruleRow, 0, 2);
    bsSkinDateEdit2 = new QDateEdit(controls);
    bsSkinDateEdit2->setObjectName(QStringLiteral("bsSkinDateEdit2"));
    bsSkinDateEdit2->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    bsSkinDateEdit2->setCalendarPopup(true);
    cg->addWidget(CaptionLabel(QStringLiteral("消费日期："), controls), 0, 3);
    cg->addWidget(bsSkinDateEdit2, 0, 4);
    Edit1 = new QLineEdit(controls);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    cg->addWidget(CaptionLabel(QStringLiteral("消费备注："), controls), 1, 0);
    auto* remarkRow = new QHBoxLayout;
    remarkRow->addWidget(Edit1, 1);
    bsSkinButton1 = PlainButton(QStringLiteral("编辑"), "bsSkinButton1", controls);
    remarkRow->addWidget(bsSkinButton1);
    cg->addLayout(remarkRow, 1, 1, 1, 2);
    bsSkinCheckRadioBox4 = new QCheckBox(QStringLiteral("打印小票"), controls);
    bsSkinCheckRadioBox4->setObjectName(QStringLiteral("bsSkinCheckRadioBox4"));
    cg->addWidget(bsSkinCheckRadioBox4, 1, 3, 1, 2);
    cg->setColumnStretch(1, 1);
    m_remarkStack->addWidget(controls);

    bsSkinExPanel1 = new QWidget(m_remarkStack);
    bsSkinExPanel1->setObjectName(QStringLiteral("bsSkinExPanel1"));
    auto* ev = new QVBoxLayout(bsSkinExPanel1);
    ev->setContentsMargins(0, 0, 0, 0);
    ev->addWidget(new QLabel(QStringLiteral("消费备注"), bsSkinExPanel1));
    Memo1 = new QPlainTextEdit(bsSkinExPanel1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setMaximumHeight(60);
    ev->addWidget(Memo1, 1);
    auto* eb = new QHBoxLayout;
    eb->addStretch();
    bsSkinButton2 = PlainButton(QStringLiteral("确定"), "bsSkinButton2", bsSkinExPanel1);
    bsSkinButton3 = PlainButton(QStringLiteral("关闭"), "bsSkinButton3", bsSkinExPanel1);
    eb->addWidget(bsSkinButton2);
    eb->addWidget(bsSkinButton3);
    ev->addLayout(eb);
    m_remarkStack->addWidget(bsSkinExPanel1);
    m_remarkStack->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    pbl->addWidget(m_remarkStack);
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

    Outputs = DefaultReceiptOutputs();
    Outputs.report = [this](const QString& memo) {
        // A reprint on the report printer is shown in the preview, not printed unseen.
        Tfpreview* preview = EnsureReceiptPreview();
        preview->SetMemoText(memo);
        preview->ShowReport();
        return true;
    };
    resize(860, 600);
}

void TFrmXGHYXF::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmXGHYXF::FormShow()
{
    bsSkinComboBox1->clear();
    bsSkinComboBox1->addItems(PointsRuleList());
    bsSkinComboBox1->setCurrentIndex(bsSkinComboBox1->count() > 0 ? 0 : -1);
    bsSkinComboBox1->setEnabled(false);

    const QString id = bsSkinStdLabel9->text().trimmed();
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
    if (ReadConsumption(id, &row)) {
        Edit1->setText(row.bz);
        Memo1->setPlainText(row.bz);
    }
    bsSkinCheckRadioBox4->setChecked(false);
    Edit1->setFocus();
}

void TFrmXGHYXF::EditRemarkClick()
{
    m_remarkStack->setCurrentWidget(bsSkinExPanel1);
    Edit1->setText(Memo1->toPlainText());
    Memo1->setFocus();
}

void TFrmXGHYXF::RemarkOkClick()
{
    Edit1->setText(Memo1->toPlainText().trimmed());
    m_remarkStack->setCurrentIndex(0);
}

void TFrmXGHYXF::RemarkCloseClick() { m_remarkStack->setCurrentIndex(0); }

void TFrmXGHYXF::Action2Execute()
{
    if (!SaveButton->isEnabled())
        return;
    SaveButton->setEnabled(false);
    const QString error = ModifyConsumption(bsSkinStdLabel9->text(), Edit1->text(), bsSkinDateEdit2->date());
    SaveButton->setEnabled(true);
    if (!error.isEmpty()) {
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + error);
        return;
    }
    // Saved; the receipt again cannot undo that.
    if (bsSkinCheckRadioBox4->isChecked()) {
        const ReceiptData data =
            ReprintReceiptData(bsSkinStdLabel9->text(), bsSkinStdLabel12->text(), bsSkinStdLabel17->text(),
                               bsSkinStdLabel15->text(), bsSkinCalcCurrencyEdit1->text().trimmed(),
                               bsSkinStdLabel11->text(), bsSkinStdLabel5->text());
        const ReceiptPrintOutcome out = PrintReceipt(data, ReceiptSettings::Load(), Outputs, this);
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
    ConsumeResultFlag = false;
    reject();
}

void TFrmXGHYXF::keyPressEvent(QKeyEvent* e)
{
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
