/*
 * Builds and runs the advanced query for the member situation report. Each criterion is a checkbox
 * beside an input, and each checkbox is stored in box[] under a fixed number from 1 to 18. The
 * constructor lays the rows out in a two-column grid, wires F5/F4 and the two buttons to the same
 * slots, and then calls FormShow to load the card names. Action2Execute checks the two amounts
 * first. It then turns every ticked box into one builder condition and one caption text, writes
 * the result into ReportWhere, sets ResultFlag and accepts. Action1Execute only rejects and leaves
 * the filter and flag as they were.
 */
#include "reports/member_situation_query_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "app/clock.h"
#include "app/shared_values.h"
#include "data/data_module.h"
#include "data/formats.h"
#include "widgets/form_helpers.h"
#include "widgets/form_placement.h"
#include "widgets/number_fields.h"

namespace {
QLineEdit* lineEdit(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

QComboBox* combo(const char* name, const QStringList& items, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    return c;
}

// The order matters: opOf reads the combo's index, not its text, so index 0 is "=", 1 is ">" and 2
// is "<".
QStringList signs() { return {QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<")}; }

// Any index other than 1 or 2 falls through to Equal, including -1 on an empty combo. For example,
// picking "<" (index 2) gives Less.
CompareOp opOf(const QComboBox* c)
{
    return c->currentIndex() == 1 ? CompareOp::Greater : c->currentIndex() == 2 ? CompareOp::Less : CompareOp::Equal;
}
}  // namespace

TFrmHYQKTJ_GJCX::TFrmHYQKTJ_GJCX(KeptFilter* filter, QWidget* parent) : QDialog(parent), ReportWhere(filter)
{
    setObjectName(QStringLiteral("TFrmHYQKTJ_GJCX"));
    setWindowTitle(QStringLiteral("高级查询"));
    PrepareModalForm(this);

    Edit1 = lineEdit("Edit1", this);
    Edit2 = lineEdit("Edit2", this);
    Edit3 = lineEdit("Edit3", this);
    Edit4 = lineEdit("Edit4", this);
    Edit5 = lineEdit("Edit5", this);
    Edit6 = lineEdit("Edit6", this);
    Edit7 = lineEdit("Edit7", this);
    Edit8 = lineEdit("Edit8", this);
    Edit9 = lineEdit("Edit9", this);
    // Action2Execute passes the current text of the sex, card type and card name combos straight
    // into the equality condition.
    bsSkinComboBox2 = combo("bsSkinComboBox2", {QStringLiteral("男"), QStringLiteral("女")}, this);
    bsSkinComboBox1 = combo("bsSkinComboBox1", {QStringLiteral("折扣卡"), QStringLiteral("储值卡"), QStringLiteral("计次卡")}, this);
    // Starts empty and is filled from zkk by FormShow at the end of the constructor.
    bsSkinComboBox3 = combo("bsSkinComboBox3", {}, this);
    bsSkinComboBox4 = combo("bsSkinComboBox4", signs(), this);
    bsSkinComboBox5 = combo("bsSkinComboBox5", signs(), this);
    bsSkinComboBox6 = combo("bsSkinComboBox6", signs(), this);
    // Unlike the other combos, the status combo's index goes into the condition: 可用 gives 0 and
    // 不可用 gives 1. Its text only goes into the caption.
    bsSkinComboBox7 = combo("bsSkinComboBox7", {QStringLiteral("可用"), QStringLiteral("不可用")}, this);
    bsSkinSpinEdit2 = new QSpinBox(this);
    bsSkinSpinEdit2->setObjectName(QStringLiteral("bsSkinSpinEdit2"));
    // The points criterion can only compare against values from 0 to 10000.
    bsSkinSpinEdit2->setRange(0, 10000);
    bsSkinNumericEdit1 = lineEdit("bsSkinNumericEdit1", this);
    bsSkinCalcCurrencyEdit2 = lineEdit("bsSkinCalcCurrencyEdit2", this);
    // Both amounts start at "0", so a ticked box with an untouched field compares against 0.
    for (QLineEdit* amount : {bsSkinNumericEdit1, bsSkinCalcCurrencyEdit2}) {
        MakeNumberField(amount, true);  // no minus sign
        amount->setText(QStringLiteral("0"));
    }
    bsSkinDateEdit1 = TodayDateEdit("bsSkinDateEdit1", this);
    bsSkinDateEdit2 = TodayDateEdit("bsSkinDateEdit2", this);
    bsSkinDateEdit3 = TodayDateEdit("bsSkinDateEdit3", this);
    bsSkinDateEdit4 = TodayDateEdit("bsSkinDateEdit4", this);

    // Wraps a sign or date widget and its value widget in a margin-less holder. An empty `between`
    // adds no label, which is used for sign/value pairs, while "至" sits between the two dates. The
    // second widget gets stretch 1 and so takes the spare width.
    auto pair = [this](QWidget* a, const char* between, QWidget* b) {
        auto* w = new QWidget(this);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(a);
        if (*between)
            l->addWidget(new QLabel(QString::fromUtf8(between), w));
        l->addWidget(b, 1);
        return w;
    };
    // `number` is both the box[] index and the checkbox object-name suffix. Action2Execute looks
    // boxes up by these numbers, so renumbering a row means changing it there too. box[0] is never
    // filled.
    struct Row {
        int number;
        const char* caption;
        QWidget* input;
        bool followsBox;  // enabled only while the box is ticked
    } const rows[] = {
        {8, "会员卡号", Edit1, false},
        {1, "会员姓名", Edit2, false},
        {2, "会员性别", bsSkinComboBox2, true},
        {3, "卡类型", bsSkinComboBox1, true},
        {4, "卡名称", bsSkinComboBox3, true},
        {5, "会员积分", pair(bsSkinComboBox4, "", bsSkinSpinEdit2), true},
        {6, "累计消费", pair(bsSkinComboBox5, "", bsSkinNumericEdit1), true},
        {7, "卡内余额", pair(bsSkinComboBox6, "", bsSkinCalcCurrencyEdit2), true},
        {9, "加入日期", pair(bsSkinDateEdit1, "至", bsSkinDateEdit2), true},
        {10, "出生日期", pair(bsSkinDateEdit3, "至", bsSkinDateEdit4), true},
        {11, "联系电话", Edit5, false},
        {12, "会员状态", bsSkinComboBox7, true},
        {13, "联系地址", Edit3, false},
        {14, "其他信息", Edit4, false},
        {15, "证件类型", Edit6, false},
        {16, "证件号码", Edit7, false},
        {17, "单位职业", Edit8, false},
        {18, "电子邮件", Edit9, false},
    };
    // Rows fill the grid two per line: entry r goes to grid row r/2, with the box in column
    // (r%2)*2 and the input just right of it. For example, 卡类型 is entry 3 and lands in grid row 1,
    // with its box in column 2 and its input in column 3.
    auto* grid = new QGridLayout;
    int r = 0;
    for (const Row& row : rows) {
        auto* b = new QCheckBox(QString::fromUtf8(row.caption), this);
        b->setObjectName(QStringLiteral("bsSkinCheckRadioBox%1").arg(row.number));
        box[row.number] = b;
        grid->addWidget(b, r / 2, (r % 2) * 2);
        grid->addWidget(row.input, r / 2, (r % 2) * 2 + 1);
        ++r;
        // For rows that follow their box, the holder and every child widget are disabled together
        // and re-enabled together on toggle, so a pair's sign combo and value follow the box as
        // one. Plain text rows stay editable but only count when ticked.
        if (row.followsBox) {
            row.input->setEnabled(false);
            for (QWidget* w : row.input->findChildren<QWidget*>())
                w->setEnabled(false);
            QWidget* input = row.input;
            connect(b, &QCheckBox::toggled, input, [input](bool on) {
                input->setEnabled(on);
                for (QWidget* w : input->findChildren<QWidget*>())
                    w->setEnabled(on);
            });
        }
    }
    // The F5/F4 actions are added to the dialog so their shortcuts work while it has focus. The
    // buttons and actions call the same two slots.
    auto* query = PlainButton(QStringLiteral("查询(F5)"), "bsSkinXFormButton1", this);
    auto* close = PlainButton(QStringLiteral("关闭(F4)"), "bsSkinXFormButton2", this);
    auto* Action2 = new QAction(QStringLiteral("查询(F5)"), this);
    Action2->setObjectName(QStringLiteral("Action2"));
    Action2->setShortcut(Qt::Key_F5);
    auto* Action1 = new QAction(QStringLiteral("关闭(F4)"), this);
    Action1->setObjectName(QStringLiteral("Action1"));
    Action1->setShortcut(Qt::Key_F4);
    addAction(Action2);
    addAction(Action1);
    connect(Action2, &QAction::triggered, this, &TFrmHYQKTJ_GJCX::Action2Execute);
    connect(Action1, &QAction::triggered, this, &TFrmHYQKTJ_GJCX::Action1Execute);
    connect(query, &QPushButton::clicked, this, &TFrmHYQKTJ_GJCX::Action2Execute);
    connect(close, &QPushButton::clicked, this, &TFrmHYQKTJ_GJCX::Action1Execute);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(query);
    buttons->addWidget(close);
    auto* root = new QVBoxLayout(this);
    root->addLayout(grid);
    root->addLayout(buttons);
    // FormShow appends names without clearing, so it runs once here, before the dialog is shown.
    FormShow();
}

void TFrmHYQKTJ_GJCX::FormShow()
{
    QSqlQuery q;
    // Card names are added trimmed, in the order the query returns them. With no rows the combo
    // stays empty.
    DataModule5->OpenSql(QStringLiteral("SELECT kmc FROM zkk"), {}, q);
    while (q.next())
        bsSkinComboBox3->addItem(q.value(0).toString().trimmed());
    bsSkinComboBox3->setCurrentIndex(0);
}

void TFrmHYQKTJ_GJCX::Action2Execute()
{
    // Amounts first: a refused amount keeps the dialog open with nothing added.
    double amount[2] = {0, 0};
    QLineEdit* amountEdits[2] = {bsSkinNumericEdit1, bsSkinCalcCurrencyEdit2};
    const char* amountCaptions[2] = {"累计消费", "卡内余额"};
    // box[6] and box[7] pair with amountEdits[0] and [1]. A blank field skips CheckFieldNumber and
    // leaves the amount at 0. A refused amount returns before the builder, ReportWhere or
    // ResultFlag is touched.
    for (int i = 0; i < 2; ++i) {
        if (box[6 + i]->isChecked() && !amountEdits[i]->text().trimmed().isEmpty() &&
            !CheckFieldNumber(amountEdits[i], QString::fromUtf8(amountCaptions[i]), &amount[i]))
            return;
    }

    FilterBuilder b;
    QStringList texts;
    // Unticked boxes add nothing. A ticked box adds column = value even when the value is empty,
    // plus the caption "caption：value".
    auto equal = [&](int n, const char* column, const QString& value) {
        if (!box[n]->isChecked())
            return;
        b.eq(QLatin1String(column), value);
        texts << box[n]->text() + QStringLiteral("：") + value;
    };
    // The operator comes from the sign combo's index. The caption joins the box text, the sign
    // text and the formatted number, e.g. 会员积分>100.
    auto compare = [&](int n, const char* column, const QComboBox* sign, const QVariant& value) {
        if (!box[n]->isChecked())
            return;
        b.compare(QLatin1String(column), opOf(sign), value);
        texts << box[n]->text() + sign->currentText() + FormatNumber(value.toDouble());
    };
    // Uses both dates of the pair, with the caption from ReportDates::PeriodText.
    auto days = [&](int n, const char* column, const QDateEdit* from, const QDateEdit* to) {
        if (!box[n]->isChecked())
            return;
        b.wholeDays(QLatin1String(column), from->date(), to->date());
        texts << box[n]->text() + QStringLiteral("：") + ReportDates::PeriodText(from->date(), to->date());
    };
    equal(8, "hykh", Edit1->text().trimmed());
    equal(1, "hyxm", Edit2->text().trimmed());
    equal(2, "xb", bsSkinComboBox2->currentText());
    equal(3, "klxmc", bsSkinComboBox1->currentText());
    equal(4, "kmc", bsSkinComboBox3->currentText());
    compare(5, "hyjf", bsSkinComboBox4, ShownSpinValue(bsSkinSpinEdit2));  // emptied: 0
    compare(6, "hyje", bsSkinComboBox5, amount[0]);
    compare(7, "knje", bsSkinComboBox6, amount[1]);
    days(9, "jrrq", bsSkinDateEdit1, bsSkinDateEdit2);
    days(10, "csrq", bsSkinDateEdit3, bsSkinDateEdit4);
    // The phone is the only criterion passed to the builder's like instead of eq.
    if (box[11]->isChecked()) {
        b.like(QStringLiteral("yddh"), Edit5->text().trimmed());
        texts << box[11]->text() + QStringLiteral("：") + Edit5->text().trimmed();
    }
    if (box[12]->isChecked()) {
        b.eq(QStringLiteral("zxzt"), bsSkinComboBox7->currentIndex());
        texts << box[12]->text() + QStringLiteral("：") + bsSkinComboBox7->currentText();
    }
    equal(13, "lxdz", Edit3->text().trimmed());
    equal(14, "qtxx", Edit4->text().trimmed());
    equal(15, "zjlx", Edit6->text().trimmed());
    equal(16, "zjhm", Edit7->text().trimmed());
    equal(17, "dwzy", Edit8->text().trimmed());
    equal(18, "dzyj", Edit9->text().trimmed());
    // Captions are joined with two spaces in the order the conditions were added above, not in
    // grid order. With nothing ticked, the header is empty and the filter has no conditions.
    b.headerText(texts.join(QStringLiteral("  ")));
    *ReportWhere = b.take();
    // ResultFlag is set only on this path, after ReportWhere has been replaced.
    ResultFlag = true;
    accept();
}

// Closing leaves ReportWhere and ResultFlag exactly as they were.
void TFrmHYQKTJ_GJCX::Action1Execute() { reject(); }
