/*
 * Runs the member consumption page: it finds a member by card number or name, shows the member's
 * values, history and remark, and starts checkout, count-card consumption, exchange, modify and
 * delete for that member. The card number in the panel's hykh label identifies the shown member,
 * read through ShownCardNo. CurrentCardType and CurrentMemberPoints hold the rest that the
 * commands need. Each command checks a right and the shown state through memberGuard and opens its
 * dialog. Afterwards it either reads the member again through CxHuiyuanXinXi or, when the member
 * is gone, clears the page through clearIfMemberGone. The upper stack swaps the member panel and
 * the member list; the lower stack swaps history and remark.
 */
#include "consumption/consumption_window.h"

#include <QDateEdit>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

#include "app/clock.h"
#include "app/prompt.h"
#include "app/rights.h"
#include "app/shared_values.h"
#include "consumption/checkout_dialog.h"
#include "consumption/consumption_editor.h"
#include "consumption/exchange_dialog.h"
#include "consumption/modify_consumption_dialog.h"
#include "consumption/count_card_dialog.h"
#include "consumption/member_lookup.h"
#include "data/data_module.h"
#include "data/formats.h"
#include "members/card_state.h"
#include "widgets/list_place.h"
#include "widgets/sql_list_model.h"

#if __has_include("members/add_member_dialog.h")
#include "members/add_member_dialog.h"
#include "reports/member_situation_form.h"
#include "widgets/form_helpers.h"
#define HUIYUAN_HAS_ADD_MEMBER 1
#endif

namespace {

// The card state text that memberGuard and the lookup compare the panel's kzt value against to
// refuse an unusable card.
const QString kUnusable = QStringLiteral("不可用");

// Member list cells: a blue line along the bottom, a button-face line on the right.
class MemberListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The base paint draws the cell first, so both lines lie on top of it; save and restore
        // keep the pen change from reaching later cells.
        QStyledItemDelegate::paint(p, option, index);
        p->save();
        p->setPen(QColor(Qt::blue));
        p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        p->setPen(option.palette.color(QPalette::Button));
        p->drawLine(option.rect.topRight(), option.rect.bottomRight());
        p->restore();
    }
};

// Fills row from values left to right with one new item per cell. The model grows to fit, and
// cells past values.size() stay as they were.
void setRow(QStandardItemModel* m, int row, const QStringList& values)
{
    for (int c = 0; c < values.size(); ++c)
        m->setItem(row, c, new QStandardItem(values.at(c)));
}

}  // namespace

TFrmHYXF::TFrmHYXF(QWidget* owner, QWidget* host) : Tmain(owner, host)
{
    setObjectName(QStringLiteral("TFrmHYXF"));
    setWindowTitle(QStringLiteral("会员消费"));
    buildUi();
}

void TFrmHYXF::buildUi()
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);

    // Side buttons.
    auto* side = new QVBoxLayout;
    auto* sideXF = new QPushButton(QStringLiteral("会员消费"), this);
    sideXF->setObjectName(QStringLiteral("bsSkinSpeedButtonHYXF"));
    auto* sideCX = new QPushButton(QStringLiteral("会员查询"), this);
    sideCX->setObjectName(QStringLiteral("bsSkinSpeedButtonHYCX"));
    for (QPushButton* b : {sideXF, sideCX}) {
        b->setMinimumSize(90, 48);
        side->addWidget(b);
    }
    side->addStretch();
    outer->addLayout(side);
    connect(sideCX, &QPushButton::clicked, this, &TFrmHYXF::MemberStatisticsClick);

    auto* main = new QVBoxLayout;
    outer->addLayout(main, 1);

    // Search row.
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("请输入会员编号或姓名"), this));
    // The box finds a card number or a whole name: it takes as much text as the
    // add-member fields write (a field's own limit), or a long name could never be found.
    bsSkinEdit1 = new QLineEdit(this);
    bsSkinEdit1->setObjectName(QStringLiteral("bsSkinEdit1"));
    bsSkinEdit1->setMinimumWidth(200);
    search->addWidget(bsSkinEdit1);
    // Stores the new button in the member or local pointer passed by reference and returns it, so
    // one expression both creates and lays out the button.
    auto makeButton = [this](QPushButton*& b, const char* name, const QString& text) {
        b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    search->addWidget(makeButton(Button2, "Button2", QStringLiteral("查询(&F)")));
    search->addWidget(makeButton(Button3, "Button3", QStringLiteral("浏览(&S)")));
    search->addWidget(makeButton(Button1, "Button1", QStringLiteral("添加会员(&A)")));
    search->addWidget(makeButton(Button4, "Button4", QStringLiteral("清除会员信息(&D)")));
    search->addStretch();
    main->addLayout(search);

    // Member panel, with the member list laid over it.
    upperStack = new QStackedWidget(this);
    memberPanel = new QFrame(upperStack);
    static_cast<QFrame*>(memberPanel)->setFrameShape(QFrame::StyledPanel);
    memberPanel->setObjectName(QStringLiteral("MemberPanel"));
    auto* grid = new QGridLayout(memberPanel);
    // Each column names the panel value label Value_<column> that PanelValue and clearMember look
    // up by name, so columns must match those lookups.
    struct Field {
        const char* column;
        const char* caption;
        bool red;
    };
    const Field fields[] = {
        {"hykh", "会员卡号：", true},         {"hyxm", "会员姓名：", true},   {"klxmc", "会员卡类型：", false},
        {"kmc", "优惠方式：", false},         {"balance", "卡内余额：", true}, {"hyje", "累计金额：", false},
        {"xfcs", "总共消费次数：", false},    {"kzt", "会员卡状态：", false}, {"yddh", "联系电话：", false},
        {"lxdz", "会员联系地址：", false},    {"qtxx", "其他信息：", false},  {"dwzy", "职业单位：", false},
        {"dzyj", "电子邮件：", false},        {"zjlx", "证件类型：", false},  {"zjhm", "证件号码：", false},
    };
    int i = 0;
    for (const Field& f : fields) {
        auto* cap = new QLabel(QString::fromUtf8(f.caption), memberPanel);
        cap->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Only the balance caption is kept, because CxHuiyuanXinXi changes its text with the card
        // type.
        if (QLatin1String(f.column) == QLatin1String("balance")) {
            balanceCaption = cap;
            cap->setObjectName(QStringLiteral("BalanceCaption"));
        }
        auto* val = new QLabel(memberPanel);
        val->setObjectName(QStringLiteral("Value_") + QLatin1String(f.column));
        val->setStyleSheet(f.red ? QStringLiteral("color: red; font-weight: bold;")
                                 : QStringLiteral("color: blue; font-weight: bold;"));
        val->setMinimumWidth(130);
        val->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Three fields per row, caption then value. Example: field 4, balance, lands in row 1 with
        // its caption in column 2 and its value in column 3.
        grid->addWidget(cap, i / 3, (i % 3) * 2);
        grid->addWidget(val, i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    // Stretches the value columns 1, 3 and 5, so the captions keep their width.
    for (int c = 1; c < 6; c += 2)
        grid->setColumnStretch(c, 1);
    upperStack->addWidget(memberPanel);

    bsSkinPanel6 = new QFrame(upperStack);
    bsSkinPanel6->setObjectName(QStringLiteral("bsSkinPanel6"));
    auto* listLay = new QVBoxLayout(bsSkinPanel6);
    listLay->setContentsMargins(0, 0, 0, 0);
    DBGridEh1 = MakeReadOnlyGrid(bsSkinPanel6);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setItemDelegate(new MemberListDelegate(DBGridEh1));
    DBGridEh1->setShowGrid(false);
    memberListModel = new SqlListModel({QStringLiteral("会员卡号"), QStringLiteral("会员姓名"), QStringLiteral("会员卡等级"),
                                        QStringLiteral("优惠方式"), QStringLiteral("联系电话")},
                                       DBGridEh1);
    DBGridEh1->setModel(memberListModel);
    listLay->addWidget(DBGridEh1, 1);
    auto* listButtons = new QHBoxLayout;
    listButtons->addStretch();
    QPushButton* listOk = nullptr;
    QPushButton* listClose = nullptr;
    listButtons->addWidget(makeButton(listOk, "bsSkinButton6", QStringLiteral("确定(&O)")));
    listButtons->addWidget(makeButton(listClose, "bsSkinButton7", QStringLiteral("关闭(&C)")));
    listLay->addLayout(listButtons);
    upperStack->addWidget(bsSkinPanel6);
    // A fixed height means swapping the panel for the list does not move the grids below.
    upperStack->setFixedHeight(190);
    main->addWidget(upperStack);

    // Commands on the member's consumptions.
    auto* commands = new QHBoxLayout;
    commands->addWidget(makeButton(Button7, "Button7", QStringLiteral("增加消费(&X)")));
    commands->addWidget(makeButton(Button8, "Button8", QStringLiteral("兑换商品(&H)")));
    commands->addWidget(makeButton(Button9, "Button9", QStringLiteral("查看备注(&B)")));
    commands->addStretch();
    main->addLayout(commands);

    // Lower area: history or remark.
    lowerStack = new QStackedWidget(this);
    historyView = new QWidget(lowerStack);
    historyView->setObjectName(QStringLiteral("HistoryView"));
    auto* hv = new QVBoxLayout(historyView);
    hv->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("会员消费详细列表"), historyView);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    hv->addWidget(title);
    auto* grids = new QHBoxLayout;
    auto* leftCol = new QVBoxLayout;
    leftCol->setSpacing(0);
    auto* rightCol = new QVBoxLayout;
    rightCol->setSpacing(0);
    // The helper builds the grid with its item model and footer model and hands both back through
    // historyItems and historyFooter.
    DBGridEh2 = MakeGridWithFooter(historyView, leftCol, "DBGridEh2",
                                   {QStringLiteral("消费日期"), QStringLiteral("消费金额"), QStringLiteral("所得积分"),
                                    QStringLiteral("备注"), QStringLiteral("操作员")},
                                   historyItems, historyFooter);
    // A member's history grows with the years: it is fetched as the grid scrolls.
    historyModel = new SqlListModel({QStringLiteral("消费日期"), QStringLiteral("消费金额"), QStringLiteral("所得积分"),
                                     QStringLiteral("备注"), QStringLiteral("操作员")},
                                    DBGridEh2,
                                    {QStringLiteral("xfrq"), QStringLiteral("xfje"), QStringLiteral("sdjf"), QStringLiteral("bz"),
                                     QStringLiteral("czy")});
    DBGridEh2->setModel(historyModel);
    // The history grid uses historyModel instead. The helper's item model is deleted only after
    // setModel has replaced it, so the view never holds it once freed.
    delete historyItems;
    DBGridEh2->setColumnWidth(0, 150);
    DBGridEh3 = MakeGridWithFooter(historyView, rightCol, "DBGridEh3",
                                   {QStringLiteral("商品名称"), QStringLiteral("单价"), QStringLiteral("数量"),
                                    QStringLiteral("合计金额")},
                                   goodsModel, goodsFooter);
    grids->addLayout(leftCol, 3);
    grids->addLayout(rightCol, 2);
    hv->addLayout(grids, 1);
    lowerStack->addWidget(historyView);

    remarkView = new QWidget(lowerStack);
    remarkView->setObjectName(QStringLiteral("RemarkView"));
    auto* rv = new QVBoxLayout(remarkView);
    rv->setContentsMargins(0, 0, 0, 0);
    bsSkinMemo1 = new QPlainTextEdit(remarkView);
    // The window filters this editor's keys for the F2 time stamp.
    bsSkinMemo1->installEventFilter(this);
    bsSkinMemo1->setObjectName(QStringLiteral("bsSkinMemo1"));
    rv->addWidget(bsSkinMemo1, 1);
    auto* rb = new QHBoxLayout;
    rb->addWidget(new QLabel(QStringLiteral("快捷键F2插入时间"), remarkView));
    rb->addStretch();
    QPushButton* save = nullptr;
    QPushButton* back = nullptr;
    rb->addWidget(makeButton(save, "bsSkinButton4", QStringLiteral("保  存")));
    rb->addWidget(makeButton(back, "bsSkinButton5", QStringLiteral("返  回")));
    rv->addLayout(rb);
    lowerStack->addWidget(remarkView);
    main->addWidget(lowerStack, 1);

    // The history grid's popup menu.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(QStringLiteral("增加消费"), this, &TFrmHYXF::Button7Click);
    PopupMenu1->addAction(QStringLiteral("修改消费"), this, &TFrmHYXF::N3Click);
    PopupMenu1->addAction(QStringLiteral("删除当前消费"), this, &TFrmHYXF::N1Click);
    PopupMenu1->addAction(QStringLiteral("兑换商品"), this, &TFrmHYXF::Button8Click);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(QStringLiteral("会员退货"));
    PopupMenu1->addAction(QStringLiteral("打印小票"));
    DBGridEh2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(DBGridEh2->viewport()->mapToGlobal(pos)); });

    connect(bsSkinEdit1, &QLineEdit::returnPressed, this, &TFrmHYXF::bsSkinEdit1KeyDown);
    connect(Button1, &QPushButton::clicked, this, &TFrmHYXF::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFrmHYXF::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFrmHYXF::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFrmHYXF::Button4Click);
    connect(Button7, &QPushButton::clicked, this, &TFrmHYXF::Button7Click);
    connect(Button8, &QPushButton::clicked, this, &TFrmHYXF::Button8Click);
    connect(Button9, &QPushButton::clicked, this, &TFrmHYXF::Button9Click);
    connect(save, &QPushButton::clicked, this, &TFrmHYXF::SaveRemarkClick);
    connect(back, &QPushButton::clicked, this, &TFrmHYXF::BackClick);
    connect(listOk, &QPushButton::clicked, this, &TFrmHYXF::MemberListOkClick);
    connect(listClose, &QPushButton::clicked, this, &TFrmHYXF::MemberListCloseClick);
    connect(DBGridEh1, &QTableView::doubleClicked, this, &TFrmHYXF::MemberListOkClick);
    // A single click shows the consumption's goods; a double click opens it for modifying.
    connect(DBGridEh2, &QTableView::clicked, this, &TFrmHYXF::DBGridEh2CellClick);
    connect(DBGridEh2, &QTableView::doubleClicked, this, &TFrmHYXF::N3Click);

    // Starts with an empty goods grid and the 合计： label in the history footer.
    clearGoods();
    historyFooter->setItem(0, 0, new QStandardItem(QStringLiteral("合计：")));
}

void TFrmHYXF::showEvent(QShowEvent* e)
{
    Tmain::showEvent(e);
    // Shown by the program: the history view and the search field. A window
    // restored from the task bar keeps the view, and its button, as they were.
    if (e->spontaneous())
        return;
    // BackClick also resets Button9's text to match the history view.
    BackClick();
    bsSkinEdit1->setFocus();
}

// The shown member is whatever card number the panel holds; an empty number means no member, which
// the commands check.
QString TFrmHYXF::ShownCardNo() const { return PanelValue(QStringLiteral("hykh"))->text().trimmed(); }

QLabel* TFrmHYXF::PanelValue(const QString& column) const
{
    // Finds a value label by the Value_<column> name that buildUi gave it; a column outside the
    // field list gives null.
    return memberPanel->findChild<QLabel*>(QStringLiteral("Value_") + column);
}

QWidget* TFrmHYXF::Toast() const { return MSNPopUp1; }

void TFrmHYXF::CxHuiyuanXinXi(const QString& cardNo)
{
    const QString typed = bsSkinEdit1->text();
    // When both the box and cardNo are empty, the member list opens instead of a lookup.
    if (typed.trimmed().isEmpty() && cardNo.trimmed().isEmpty()) {
        openMemberList();
        return;
    }
    // A given card number wins over the typed text, so picks from the list and refreshes after a
    // command find exactly that card.
    const std::optional<MemberView> m = cardNo.trimmed().isEmpty() ? FindMember(typed) : FindMemberByCard(cardNo);
    if (!m) {
        // Nothing found: no member, nor the last one's remark, may stay on the
        // page to be charged or saved by mistake.
        clearMember();
        bsSkinMemo1->clear();
        m_loadedRemark.clear();
        return;
    }
    // The member shown read again: its history keeps the operator's place.
    std::optional<ListPlace> place;
    // The history's current row is kept through the reload only when the member read is the one
    // already shown, compared without case; a different member starts at the top.
    if (!ShownCardNo().isEmpty() && ShownCardNo().compare(m->hykh, Qt::CaseInsensitive) == 0)
        place.emplace(DBGridEh2, QStringLiteral("id"));
    auto set = [this](const char* column, const QString& value) { PanelValue(QLatin1String(column))->setText(value); };
    set("hykh", m->hykh);
    set("hyxm", m->hyxm);
    set("klxmc", m->klxmc + m->hyjf + QStringLiteral("分"));
    set("kmc", m->kmc);
    // A card type other than 0, 1 or 2 leaves the caption as the previous member had it.
    if (m->klx == QLatin1String("0"))
        balanceCaption->setText(QStringLiteral("卡内积分："));
    else if (m->klx == QLatin1String("1"))
        balanceCaption->setText(QStringLiteral("卡内金额："));
    else if (m->klx == QLatin1String("2"))
        balanceCaption->setText(QStringLiteral("卡内次数："));
    set("balance", m->klx == QLatin1String("0") ? m->hyjf : m->knje);
    set("hyje", m->hyje);
    set("yddh", m->yddh);
    set("lxdz", m->lxdz);
    set("qtxx", m->qtxx);
    set("dwzy", m->dwzy);
    set("dzyj", m->dzyj);
    set("zjlx", m->zjlx);
    set("zjhm", m->zjhm);
    // Kept for the commands: the card type decides which dialog and captions they use, and the
    // points go into their dialogs.
    CurrentCardType = m->klx;
    CurrentMemberPoints = m->hyjf.trimmed();
    bsSkinMemo1->setPlainText(m->bzxx);
    // The remark as loaded, which SaveRemarkClick passes as the base for the save.
    m_loadedRemark = m->bzxx;
    set("kzt", m->state);
    if (m->state == kUnusable)
        showToast(QStringLiteral("该会员状态不可用，或已到期。"));
    loadHistory();
    if (place)
        place->Restore();
    // The goods grid belonged to a consumption of the history just replaced.
    clearGoods();
}

void TFrmHYXF::loadHistory()
{
    const QString card = ShownCardNo();
    HistoryTotals totals;
    {
        // The footer sums every consumption by SQL, not the rows fetched so
        // far, from the snapshot the first rows come from: another counter's
        // checkout in between cannot make the count disagree with them.
        ReadSnapshot snapshot;
        historyModel->Load(MemberHistorySql(), {card});
        totals = MemberHistoryTotals(card);
    }
    // The footer row holds the label, total amount and total points; the count goes to the panel's
    // xfcs value instead.
    setRow(historyFooter, 0, {QStringLiteral("合计："), totals.amount, totals.points});
    PanelValue(QStringLiteral("xfcs"))->setText(QString::number(totals.count));
}

void TFrmHYXF::reloadHistory()
{
    // Keeps the current history row, matched by its id, across the reload.
    const ListPlace place(DBGridEh2, QStringLiteral("id"));
    loadHistory();
    place.Restore();
}

bool TFrmHYXF::clearIfMemberGone(const QString& card)
{
    try {
        // Returns true only when the read succeeds and finds no member; a found member or a failed
        // read returns false and leaves the page as it is.
        if (ReadCardStateNow(card).memberFound)
            return false;
    } catch (const std::exception& e) {
        // Not read: the member stays shown; its next write reads it again anyway.
        qWarning("consumption window: %s", e.what());
        return false;
    }
    // Its consumptions went with it: nothing may start for it from this page.
    clearMember();
    return true;
}

void TFrmHYXF::clearGoods()
{
    // Also resets the goods footer, so the sums never outlast their rows.
    goodsModel->removeRows(0, goodsModel->rowCount());
    setRow(goodsFooter, 0, {QStringLiteral("合计："), QString(), QString(), QString()});
}

void TFrmHYXF::clearMember()
{
    // The same fifteen value labels that buildUi made; the balance caption keeps its text.
    for (const char* c : {"hykh", "balance", "yddh", "hyxm", "hyje", "qtxx", "klxmc", "xfcs", "kmc", "kzt", "lxdz",
                          "dwzy", "dzyj", "zjlx", "zjhm"})
        PanelValue(QLatin1String(c))->clear();
    historyModel->Clear();
    setRow(historyFooter, 0, {QStringLiteral("合计："), QString(), QString()});
    clearGoods();
}

void TFrmHYXF::DBGridEh2CellClick()
{
    const QModelIndex idx = DBGridEh2->currentIndex();
    // Cleared first, so a click on no row, or on a consumption without lines, leaves an empty grid
    // and footer.
    clearGoods();
    if (!idx.isValid())
        return;
    const QString id = historyModel->Text(idx.row(), QStringLiteral("id"));
    // The sums of the cells as shown, exact at any size.
    ExactSum price, qty, total;
    int r = 0;
    // Rows are written at 0, 1, … in the order ConsumptionGoods returns them.
    for (const ConsumptionGoodsRow& g : ConsumptionGoods(id)) {
        setRow(goodsModel, r++, {g.spmc, g.zhje, g.sl, g.hjje});
        price.add(QVariant(g.zhje));
        qty.add(QVariant(g.sl));
        total.add(QVariant(g.hjje));
    }
    setRow(goodsFooter, 0, {QStringLiteral("合计："), FormatNumber(price), FormatNumber(qty), FormatNumber(total)});
}

void TFrmHYXF::showToast(const QString& text)
{
    // Only one notice shows at a time: a new one closes the previous one.
    if (MSNPopUp1)
        MSNPopUp1->close();
    // A small notice that neither takes the focus nor waits for the operator.
    auto* toast = new QFrame(this, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    toast->setObjectName(QStringLiteral("MSNPopUp1"));
    toast->setAttribute(Qt::WA_ShowWithoutActivating);
    toast->setAttribute(Qt::WA_DeleteOnClose);
    toast->setFrameShape(QFrame::Box);
    toast->setStyleSheet(QStringLiteral("QFrame#MSNPopUp1 { background: #fffbe6; border: 1px solid #c8a000; }"));
    auto* lay = new QVBoxLayout(toast);
    auto* title = new QLabel(QStringLiteral("提示"), toast);
    title->setObjectName(QStringLiteral("ToastTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto* body = new QLabel(text, toast);
    body->setObjectName(QStringLiteral("ToastText"));
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    lay->addWidget(title);
    lay->addWidget(body, 1);
    toast->resize(240, 110);
    // Placed 10 pixels inside the bottom right of the window, or of the primary screen while the
    // window is hidden, with 800×600 as the last fallback. Example: a right edge at 1000 puts the
    // notice's left edge at 1000 − 240 − 10 = 750.
    const QRect area = window()->isVisible() ? window()->frameGeometry()
                                             : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                                  : QRect(0, 0, 800, 600));
    toast->move(area.right() - toast->width() - 10, area.bottom() - toast->height() - 10);
    toast->show();
    // The timer is tied to the toast, so a toast already closed, and deleted on close, drops it.
    QTimer::singleShot(6000, toast, &QWidget::close);
    MSNPopUp1 = toast;
}

void TFrmHYXF::openMemberList()
{
    // Every member: the model fetches rows as the list scrolls to them.
    memberListModel->Load(MemberBrowseSql());
    upperStack->setCurrentWidget(bsSkinPanel6);
    // The first member is selected so that 确定 has a row to take.
    if (memberListModel->rowCount() > 0)
        DBGridEh1->selectRow(0);
    DBGridEh1->setFocus();
}

void TFrmHYXF::MemberListOkClick()
{
    const QModelIndex idx = DBGridEh1->currentIndex();
    if (!idx.isValid())
        return;
    // Read before the list closes, then looked up by card number rather than by the box's text.
    const QString card = memberListModel->Text(idx.row(), QStringLiteral("hykh"));
    MemberListCloseClick();
    CxHuiyuanXinXi(card);
}

void TFrmHYXF::MemberListCloseClick() { upperStack->setCurrentWidget(memberPanel); }

void TFrmHYXF::bsSkinEdit1KeyDown()
{
    CxHuiyuanXinXi();
    // The number stays to be read; the next card typed replaces it.
    if (bsSkinEdit1->hasFocus())
        bsSkinEdit1->selectAll();
}

void TFrmHYXF::Button2Click()
{
    // Both query paths, lookup and browse, need the hycx right.
    if (CheckRight(QStringLiteral("hycx"), this))
        CxHuiyuanXinXi();
}

void TFrmHYXF::Button3Click()
{
    if (CheckRight(QStringLiteral("hycx"), this))
        openMemberList();
}

void TFrmHYXF::Button1Click()
{
    // The right is checked even when the add-member dialog is not built in.
    if (!CheckRight(QStringLiteral("zjhy"), this))
        return;
#ifdef HUIYUAN_HAS_ADD_MEMBER
    TFormTJHY dlg(this);
    dlg.exec();
#endif
}

void TFrmHYXF::Button4Click() { clearMember(); }

bool TFrmHYXF::memberGuard(const char* right, const QString& noMember, const QString& unusable)
{
    // Returns false after telling the operator when the right is missing, no member is shown, or
    // the shown state is the unusable text; the command supplies the messages for the last two
    // cases.
    if (!CheckRight(QLatin1String(right), this))
        return false;
    if (ShownCardNo().isEmpty()) {
        ShowMessage(this, QStringLiteral("提示"), noMember);
        return false;
    }
    if (PanelValue(QStringLiteral("kzt"))->text() == kUnusable) {
        ShowMessage(this, QStringLiteral("提示"), unusable);
        return false;
    }
    return true;
}

void TFrmHYXF::showHistoryView() { lowerStack->setCurrentWidget(historyView); }

void TFrmHYXF::Button7Click()
{
    if (!memberGuard("zjxf", QStringLiteral("不能增加消费，请选择会员"), QStringLiteral("该卡会员不可用，不能消费！")))
        return;
    showHistoryView();
    // Cleared before the dialogs and read after they close, to choose between reading the member
    // again and checking whether it is gone.
    ConsumeResultFlag = false;
    const QString card = ShownCardNo();
    // Discount (0) and stored-value (1) cards check out in TFrmADDHYXF; a count card (2) takes
    // TFrmADDHYXF_CS below.
    if (CurrentCardType != QLatin1String("2")) {
        TFrmADDHYXF dlg(this);
        dlg.bsSkinStdLabel12->setText(PanelValue(QStringLiteral("hykh"))->text());
        dlg.bsSkinStdLabel17->setText(PanelValue(QStringLiteral("hyxm"))->text());
        dlg.bsSkinStdLabel27->setText(PanelValue(QStringLiteral("hyje"))->text());
        // Read once for the level name and rate; an empty zkl gives no rate text, and a zkl of 8
        // shows as 8折.
        const MemberRate level = MemberRateOf(card);
        const QString rateText = level.zkl.isEmpty() ? QString() : level.zkl + QStringLiteral("折");
        if (CurrentCardType == QLatin1String("0")) {
            dlg.bsSkinStdLabel22->setText(QStringLiteral("会员积分："));
            dlg.bsSkinStdLabel25->setText(QStringLiteral("会员折扣："));
            dlg.bsSkinStdLabel21->setText(level.kmc);
            dlg.bsSkinStdLabel23->setText(CurrentMemberPoints + QStringLiteral("分"));
            dlg.bsSkinStdLabel26->setText(rateText);
            dlg.Labelzkl->setText(level.zkl);
        } else {
            // A card other than discount shows balance and consumption count instead of points and
            // rate, and its level label carries the rate.
            dlg.bsSkinStdLabel22->setText(QStringLiteral("卡内余额："));
            dlg.bsSkinStdLabel25->setText(QStringLiteral("消费次数："));
            dlg.bsSkinStdLabel21->setText(level.kmc + rateText);
            dlg.bsSkinStdLabel23->setText(PanelValue(QStringLiteral("balance"))->text());
            dlg.bsSkinStdLabel26->setText(PanelValue(QStringLiteral("xfcs"))->text());
            dlg.bsSkinStdLabel11->setText(level.kmc);
            dlg.Labelzkl->setText(level.zkl);
        }
        dlg.CardType = CurrentCardType;
        dlg.exec();
    }
    if (CurrentCardType == QLatin1String("2")) {
        TFrmADDHYXF_CS dlg(this);
        dlg.bsSkinStdLabel29->setText(card);
        dlg.bsSkinStdLabel4->setText(PanelValue(QStringLiteral("hyxm"))->text().trimmed());
        dlg.bsSkinStdLabel6->setText(PanelValue(QStringLiteral("balance"))->text().trimmed());
        dlg.bsSkinStdLabel7->setText(PanelValue(QStringLiteral("xfcs"))->text().trimmed());
        dlg.exec();
    }
    // A completed consumption changes the balance, points and history, so the member is read
    // again.
    if (ConsumeResultFlag)
        CxHuiyuanXinXi(card);
    else
        clearIfMemberGone(card);  // refused as gone: no second checkout for it
}

QString TFrmHYXF::currentConsumptionId() const
{
    QModelIndex idx = DBGridEh2->currentIndex();
    // Without a current row, the first history row is taken; with no rows the id is empty and the
    // command does nothing.
    if (!idx.isValid() && historyModel->rowCount() > 0)
        idx = historyModel->index(0, 0);
    if (!idx.isValid())
        return {};
    return historyModel->Text(idx.row(), QStringLiteral("id"));
}

void TFrmHYXF::N3Click()
{
    if (!memberGuard("xgxf", QStringLiteral("不能修改消费，请选择会员"), QStringLiteral("该卡会员不可用，不能修改消费！")))
        return;
    showHistoryView();
    ConsumeResultFlag = false;
    // Checked after the guard, so a count card gets its own message.
    if (CurrentCardType == QLatin1String("2")) {
        ShowMessage(this, QStringLiteral("提示"), QStringLiteral("计次卡不能修改消费！"));
        return;
    }
    const QString id = currentConsumptionId();
    if (id.isEmpty())
        return;
    // Deleted at another counter since the history was read: the dialog opens
    // on the number alone and its save says the consumption is gone.
    StoredConsumption row;
    // The result is not checked: with no row, row keeps empty fields and only the number reaches
    // the dialog.
    ReadConsumption(id, &row);
    const QString card = ShownCardNo();
    bool stale = false;
    {
        // Scoped so the dialog is destroyed before the page reloads, with ListStale read while the
        // dialog still exists.
        TFrmXGHYXF dlg(this);
        dlg.bsSkinStdLabel12->setText(PanelValue(QStringLiteral("hykh"))->text());
        dlg.bsSkinStdLabel17->setText(PanelValue(QStringLiteral("hyxm"))->text());
        dlg.bsSkinStdLabel27->setText(PanelValue(QStringLiteral("hyje"))->text());
        const MemberRate level = MemberRateOf(card);
        if (CurrentCardType == QLatin1String("0")) {
            dlg.bsSkinStdLabel22->setText(QStringLiteral("会员积分："));
            dlg.bsSkinStdLabel23->setText(CurrentMemberPoints + QStringLiteral("分"));
            dlg.bsSkinStdLabel25->setText(QStringLiteral("会员折扣："));
            dlg.bsSkinStdLabel26->setText(level.zkl.isEmpty() ? QString() : level.zkl + QStringLiteral("折"));
            dlg.bsSkinStdLabel21->setText(level.kmc);
        } else {
            dlg.bsSkinStdLabel22->setText(QStringLiteral("卡内余额："));
            dlg.bsSkinStdLabel23->setText(PanelValue(QStringLiteral("balance"))->text());
            dlg.bsSkinStdLabel25->setText(QStringLiteral("消费次数："));
            dlg.bsSkinStdLabel26->setText(PanelValue(QStringLiteral("xfcs"))->text());
            dlg.bsSkinStdLabel21->setText(level.kmc + (level.zkl.isEmpty() ? QString() : level.zkl + QStringLiteral("折")));
        }
        // The stored amount, date, number and operator fill the dialog; bsSkinStdLabel5 keeps the
        // stored date and time text that the modify compares against.
        dlg.bsSkinCalcCurrencyEdit1->setText(row.xfje);
        dlg.bsSkinDateEdit2->setDate(ParseDate(row.xfrq));
        dlg.bsSkinStdLabel9->setText(id);
        dlg.bsSkinStdLabel5->setText(row.xfrq);
        dlg.bsSkinStdLabel11->setText(row.czy);
        dlg.bsSkinStdLabel15->setText(CurrentMemberPoints);
        dlg.exec();
        stale = dlg.ListStale();
    }
    if (ConsumeResultFlag) {
        CxHuiyuanXinXi(card);
    } else if (stale && !clearIfMemberGone(card)) {
        // Changed or deleted at another counter: the history shows what is stored.
        reloadHistory();
        clearGoods();
    }
}

void TFrmHYXF::N1Click()
{
    if (!memberGuard("scxf", QStringLiteral("不能删除消费，请选择会员"), QStringLiteral("该卡会员不可用，不能删除消费！")))
        return;
    const QString id = currentConsumptionId();
    if (id.isEmpty())
        return;
    // Asked before the count-card check, so a count card's delete is refused only after the
    // question.
    if (!ConfirmRemoval(this, QStringLiteral("提示"), QStringLiteral("是否删除该消费信息？")))
        return;
    if (CurrentCardType == QLatin1String("2")) {
        ShowMessage(this, QStringLiteral("提示"), QStringLiteral("计次卡不能删除消费！"));
        return;
    }
    const QString card = ShownCardNo();
    // DeleteConsumption reads the member and card state again itself, so a change at another
    // counter since this lookup is caught there.
    const SaveResult r = DeleteConsumption(id, card);
    if (r.refused()) {
        // Made unusable at another counter since the lookup: the same refusal as above.
        ShowMessage(this, QStringLiteral("提示"), r.message);
        return;
    }
    if (!r.ok()) {
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + r.message);
        // The member or the consumption was deleted at another counter: neither stays listed.
        if (r.kind == SaveResult::Gone && !clearIfMemberGone(card)) {
            reloadHistory();
            clearGoods();
        }
        return;
    }
    // A delete changes points and amounts, so the goods grid is emptied and the member read again.
    clearGoods();
    CxHuiyuanXinXi(card);
}

void TFrmHYXF::Button8Click()
{
    if (!memberGuard("dhsp", QStringLiteral("不能兑换商品，请选择会员"), QStringLiteral("该卡会员不可用，兑换商品！")))
        return;
    const QString card = ShownCardNo();
    {
        TFrmDHSP dlg(this);
        // The exchange dialog gets the points and the shown member values.
        dlg.bsSkinStdLabel3->setText(CurrentMemberPoints);
        dlg.bsSkinStdLabel15->setText(PanelValue(QStringLiteral("hykh"))->text());
        dlg.bsSkinStdLabel19->setText(PanelValue(QStringLiteral("hyxm"))->text());
        dlg.bsSkinStdLabel20->setText(PanelValue(QStringLiteral("hyje"))->text());
        dlg.bsSkinStdLabel23->setText(PanelValue(QStringLiteral("xfcs"))->text());
        dlg.bsSkinStdLabel24->setText(PanelValue(QStringLiteral("kmc"))->text());
        dlg.exec();
    }
    // Runs whatever the dialog did, since an exchange may change the points or the member may be
    // gone.
    if (!clearIfMemberGone(card))
        CxHuiyuanXinXi(card);
}

void TFrmHYXF::Button9Click()
{
    // The button's own text holds the state: it names the view that a click switches to.
    if (Button9->text() == QStringLiteral("查看备注(&B)")) {
        lowerStack->setCurrentWidget(remarkView);
        bsSkinMemo1->setFocus();
        Button9->setText(QStringLiteral("查看消费(&B)"));
    } else {
        lowerStack->setCurrentWidget(historyView);
        Button9->setText(QStringLiteral("查看备注(&B)"));
    }
}

void TFrmHYXF::BackClick()
{
    lowerStack->setCurrentWidget(historyView);
    Button9->setText(QStringLiteral("查看备注(&B)"));
}

void TFrmHYXF::SaveRemarkClick()
{
    if (ShownCardNo().isEmpty()) {
        // No member shown: there is nobody to save the remark for.
        ShowMessage(this, QStringLiteral("提示"), QStringLiteral("会员卡号不能为空！"));
        return;
    }
    // Refused or failed: the editor keeps the operator's text.
    const QString remark = bsSkinMemo1->toPlainText();
    // The base passed is the remark as last loaded or saved.
    const SaveResult r = SaveMemberRemark(ShownCardNo(), m_loadedRemark, remark);
    if (r.refused()) {
        ShowMessage(this, QStringLiteral("提示"), r.message);
        return;
    }
    if (!r.ok()) {
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + r.message);
        if (r.kind == SaveResult::Gone)
            clearIfMemberGone(ShownCardNo());  // the editor keeps the text
        return;
    }
    // The saved text, trimmed, becomes the base for the next save.
    m_loadedRemark = remark.trimmed();
    ShowMessage(this, QStringLiteral("提示"), QStringLiteral("保存成功！"));
}

void TFrmHYXF::MemberStatisticsClick()
{
    if (!CheckRight(QStringLiteral("hyqktj"), this))
        return;
    // The statistics form needs the hyqktj right and runs modally.
    TFrmHYQKTJ form(this);
    form.exec();
}

bool TFrmHYXF::eventFilter(QObject* watched, QEvent* event)
{
    // F2 in the remark editor appends a line with the date and time.
    if (watched == bsSkinMemo1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        bsSkinMemo1->appendPlainText(DateTimeText(Now()));
        // Returning true consumes F2, so the editor does not handle the key as well.
        return true;
    }
    // The keyboard back in the card box (the window active again, a dialog or
    // report closed, Tab): the last number is selected, so the next one typed
    // replaces it. A click inside the box (or its own menu) places the cursor.
    if (watched == bsSkinEdit1 && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        // Mouse and popup focus are left alone, so a click can place the cursor.
        if (why != Qt::MouseFocusReason && why != Qt::PopupFocusReason)
            bsSkinEdit1->selectAll();
    }
    // All other events go on to the base filter.
    return Tmain::eventFilter(watched, event);
}
