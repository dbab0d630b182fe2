/*
 * Builds the member management page: a search line, five action buttons and a read-only grid over
 * an SqlListModel, with buttons, menu items, row double-click and F-key shortcuts all wired to the
 * same handlers. Most handlers check the operator's right, take the grid's current row, open a
 * dialog through the replaceable m_dialogs functions, and then read the list again. ResultFlag and
 * LastCardNo, which the dialogs set, choose the query for that reread: the saved member's card,
 * every member, or the last search kept in m_last. ReadAgain compares its query with m_last before
 * load overwrites it.
 */
#include "members/member_list_page.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/prompt.h"
#include "app/rights.h"
#include "app/shared_values.h"
#include "data/data_module.h"
#include "data/formats.h"
#include "data/row_write.h"
#include "members/add_member_dialog.h"
#include "members/loss_report_dialog.h"
#include "members/modify_member_dialog.h"
#include "members/member_details_dialog.h"
#include "members/recharge_dialog.h"
#include "widgets/list_place.h"
#include "widgets/sql_list_model.h"

namespace {

// Like PlainButton, plus a minimum width so the row lines up; with no default button, Enter in the
// search line fires only returnPressed.
QPushButton* MakeButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setMinimumWidth(96);
    return b;
}

}  // namespace

TFrmHYGL_XG::TFrmHYGL_XG(QWidget* owner, QWidget* host) : Tmain(owner, host)
{
    setObjectName(QStringLiteral("TFrmHYGL_XG"));
    setWindowTitle(QStringLiteral("会员管理"));

    auto* searchLabel = new QLabel(QStringLiteral("输入会员卡或者是姓名："), this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("Edit1"));
    m_search->setMinimumWidth(200);
    searchLabel->setBuddy(m_search);
    auto* search = MakeButton(QStringLiteral("Button5"), QStringLiteral("查询(&F)"), this);

    auto* add = MakeButton(QStringLiteral("Button1"), QStringLiteral("添加会员(&A)"), this);
    auto* modify = MakeButton(QStringLiteral("Button2"), QStringLiteral("修改信息(&E)"), this);
    auto* remove = MakeButton(QStringLiteral("Button3"), QStringLiteral("删除会员(&D)"), this);
    auto* recharge = MakeButton(QStringLiteral("Button4"), QStringLiteral("会员充值(&Z)"), this);

    auto* other = new QToolButton(this);
    other->setObjectName(QStringLiteral("bsSkinMenuSpeedButton1"));
    other->setText(QStringLiteral("其他操作"));
    other->setPopupMode(QToolButton::InstantPopup);
    other->setToolButtonStyle(Qt::ToolButtonTextOnly);
    other->setMinimumWidth(96);
    auto* menu = new QMenu(other);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    auto* qwe1 = menu->addAction(QStringLiteral("会员卡挂失"));
    qwe1->setObjectName(QStringLiteral("QWE1"));
    auto* qwe2 = menu->addAction(QStringLiteral("取消挂失"));
    qwe2->setObjectName(QStringLiteral("QWE2"));
    menu->addSeparator();
    auto* n2 = menu->addAction(QStringLiteral("查看会员信息"));
    n2->setObjectName(QStringLiteral("N2"));
    auto* n1 = menu->addAction(QStringLiteral("会员换卡"));
    n1->setObjectName(QStringLiteral("N1"));
    // Hidden, and its handler only checks the right: card change is not offered.
    n1->setVisible(false);
    other->setMenu(menu);

    // Columns at or past kMemberListShownColumns stay in each record, where handlers read fields
    // such as zxzt and klxmc, but load hides them in the grid.
    m_model = new SqlListModel(MemberListCaptions(), this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setModel(m_model);
    // No edit triggers, so a double-click reaches the modify handler instead of starting a cell
    // edit.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->setDefaultSectionSize(24);
    m_grid->horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c < kMemberListShownColumns; ++c)
        m_grid->setColumnWidth(c, 96);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search);
    searchRow->addWidget(search);
    searchRow->addStretch();
    auto* buttonRow = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(add), static_cast<QWidget*>(modify), static_cast<QWidget*>(remove),
                       static_cast<QWidget*>(recharge), static_cast<QWidget*>(other)})
        buttonRow->addWidget(w);
    buttonRow->addStretch();
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 8);
    lay->addLayout(searchRow);
    lay->addLayout(buttonRow);
    lay->addWidget(m_grid, 1);

    connect(search, &QPushButton::clicked, this, &TFrmHYGL_XG::Button5Click);
    // Enter in the search line runs the same search as the button, right check included.
    connect(m_search, &QLineEdit::returnPressed, this, &TFrmHYGL_XG::Button5Click);
    connect(add, &QPushButton::clicked, this, &TFrmHYGL_XG::Button1Click);
    connect(modify, &QPushButton::clicked, this, &TFrmHYGL_XG::Button2Click);
    // A double-click opens the modify dialog under the same xghy right as the button.
    connect(m_grid, &QTableView::doubleClicked, this, &TFrmHYGL_XG::Button2Click);
    connect(remove, &QPushButton::clicked, this, &TFrmHYGL_XG::Button3Click);
    connect(recharge, &QPushButton::clicked, this, &TFrmHYGL_XG::Button4Click);
    connect(qwe1, &QAction::triggered, this, &TFrmHYGL_XG::QWE1Click);
    connect(qwe2, &QAction::triggered, this, &TFrmHYGL_XG::QWE2Click);
    connect(n2, &QAction::triggered, this, &TFrmHYGL_XG::N2Click);
    connect(n1, &QAction::triggered, this, &TFrmHYGL_XG::N1Click);

    // The page's shortcut keys run the same handlers, rights included; they
    // act only while the focus is inside the page. F4 is left without one:
    // it closes every dialog, and here a habitual F4 would delete a member.
    struct Shortcut {
        const char* name;
        const char* text;
        Qt::Key key;
        void (TFrmHYGL_XG::*slot)();
    };
    const Shortcut shortcuts[] = {
        {"Action1", "查询(F8)", Qt::Key_F8, &TFrmHYGL_XG::Button5Click},
        {"Action2", "添加会员(F2)", Qt::Key_F2, &TFrmHYGL_XG::Button1Click},
        {"Action3", "修改信息(F3)", Qt::Key_F3, &TFrmHYGL_XG::Button2Click},
        {"Action5", "会员充值(F5)", Qt::Key_F5, &TFrmHYGL_XG::Button4Click},
    };
    for (const Shortcut& s : shortcuts) {
        auto* a = new QAction(QString::fromUtf8(s.text), this);
        a->setObjectName(QLatin1String(s.name));
        a->setShortcut(s.key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, s.slot);
        // Added to the page itself, which is what makes the shortcut active; the action shows up
        // in no menu.
        addAction(a);
    }

    // The real dialogs, run modally, so ResultFlag and LastCardNo are already set when each
    // function returns.
    m_dialogs.addMember = [](QWidget* parent) {
        TFormTJHY dialog(parent);
        dialog.exec();
    };
    m_dialogs.recharge = [](QWidget* parent, const QString& cardNo) {
        TFrmHYKCZ dialog(parent, cardNo);
        dialog.exec();
    };
    // These return whether the listed row is stale, which lets the handlers reread m_last even
    // when nothing was saved.
    m_dialogs.modifyMember = ModifyMemberFlow;
    m_dialogs.reportLost = ReportCardLost;
    m_dialogs.cancelLoss = CancelCardLoss;
}

void TFrmHYGL_XG::showEvent(QShowEvent* e)
{
    Tmain::showEvent(e);
    // FormShow runs on the first show only, not each time the page is shown again after hiding.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmHYGL_XG::FormShow() { m_search->setFocus(); }

void TFrmHYGL_XG::load(const MemberQuery& q)
{
    m_last = q;
    m_hasQuery = true;
    // The first rows only: the grid reads the rest as it scrolls to them.
    m_model->Load(MemberListSql(q), q.values);
    // The shown columns stay visible and every later one is hidden, redone after each load.
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_grid->setColumnHidden(c, c >= kMemberListShownColumns);
}

void TFrmHYGL_XG::ShowMembers(const MemberQuery& q)
{
    load(q);
    SelectRow(0);
}

void TFrmHYGL_XG::ReadAgain(const MemberQuery& q)
{
    // Must be computed before load replaces m_last; it tells Restore whether to fall back to the
    // row at the old position (same search) or to the first row.
    const bool sameList = m_hasQuery && q == m_last;
    // Taken before the reload, remembering the current member by hykh along with the scroll place.
    const ListPlace place(m_grid, QStringLiteral("hykh"));
    load(q);
    place.Restore(sameList);
}

int TFrmHYGL_XG::RowCount() const { return m_model->rowCount(); }

void TFrmHYGL_XG::SelectRow(int row)
{
    // Fetched first because the model reads rows as needed: a row past those read so far is not
    // yet counted by rowCount. A negative row, or one still out of range (e.g. row 0 of an empty
    // result), leaves the selection as it was.
    m_model->FetchTo(row);
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_grid->setCurrentIndex(m_model->index(row, 0));
    m_grid->selectRow(row);
}

QSqlRecord TFrmHYGL_XG::CurrentMember() const
{
    const QModelIndex i = m_grid->currentIndex();
    // An invalid index or one past the rows yields an empty record, which each caller treats as no
    // member.
    if (!i.isValid() || i.row() >= m_model->rowCount())
        return {};
    return m_model->record(i.row());
}

void TFrmHYGL_XG::Button5Click()
{
    if (!CheckRight(QStringLiteral("hycx"), this))
        return;
    // A search replaces the list and selects its first row; no earlier place is restored.
    ShowMembers(MemberSearchQuery(m_search->text()));
}

void TFrmHYGL_XG::Button1Click()
{
    if (!CheckRight(QStringLiteral("zjhy"), this))
        return;
    // Cleared before the dialog, so a dialog closed without saving leaves it false and the list
    // untouched.
    ResultFlag = false;
    m_dialogs.addMember(this);
    // After a save the list shows the new member's card only, with that row current.
    if (ResultFlag && !LastCardNo.isEmpty())
        ReadAgain(MemberCardQuery(LastCardNo));
}

void TFrmHYGL_XG::Button2Click()
{
    if (!CheckRight(QStringLiteral("xghy"), this))
        return;
    const QSqlRecord member = CurrentMember();
    if (member.isEmpty())
        return;
    ResultFlag = false;
    const QString cardNo = member.value(QStringLiteral("hykh")).toString();
    // stale with no save means the member changed or vanished meanwhile, so the current search is
    // read again instead.
    const bool stale = m_dialogs.modifyMember(this, cardNo);
    if (ResultFlag && !LastCardNo.isEmpty())
        ReadAgain(MemberCardQuery(LastCardNo));
    else if (!ResultFlag && stale)
        ReadAgain(m_last);
}

void TFrmHYGL_XG::Button3Click()
{
    if (!CheckRight(QStringLiteral("schy"), this))
        return;
    // Checked before asking, so no question appears when nothing is selected.
    if (CurrentMember().isEmpty())
        return;
    // The member goes with its whole history: the question opens on 取消.
    if (Prompts().ask(this, QStringLiteral("提示"), QStringLiteral("是否要删除记录？"), PromptIcon::Information,
                      PromptButtons::OkCancel, PromptAnswer::Cancel) != PromptAnswer::Ok)
        return;
    // An empty hykh stops the delete even after the operator confirmed.
    const QString cardNo = CurrentMember().value(QStringLiteral("hykh")).toString();
    if (cardNo.isEmpty())
        return;
    try {
        DeleteMember(cardNo);
    } catch (const RowGone& e) {
        // Deleted at another counter meanwhile: said so, and the list drops the row below.
        ShowMessage(this, QStringLiteral("错误"),
                    QStringLiteral("操作失败，数据未保存：") + QString::fromUtf8(e.what()), PromptIcon::Critical);
    } catch (const std::exception& e) {
        ShowMessage(this, QStringLiteral("错误"),
                    QStringLiteral("操作失败，数据未保存：") + QString::fromUtf8(e.what()), PromptIcon::Critical);
        // Nothing was deleted, so the list is left as it was, unlike the RowGone case, which falls
        // through to the reread.
        return;
    }
    // The same search again: the deleted row goes, the next one takes its place.
    ReadAgain(m_last);
}

void TFrmHYGL_XG::Button4Click()
{
    const QSqlRecord member = CurrentMember();
    if (member.isEmpty())
        return;
    ResultFlag = false;
    // A card with zxzt 1 (the unusable mark the modify save writes) or of type 折扣卡 cannot be
    // recharged; both checks come before the dialog opens.
    if (member.value(QStringLiteral("zxzt")).toString().trimmed() == QLatin1String("1")) {
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("该会员卡处于不可用状态，不能充值！"));
        return;
    }
    if (member.value(QStringLiteral("klxmc")).toString().trimmed() == QStringLiteral("折扣卡")) {
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("该会员卡是折扣卡，不能充值！"));
        return;
    }
    m_dialogs.recharge(this, member.value(QStringLiteral("hykh")).toString());
    // After a recharge every member is listed again; the recharged member stays current when it is
    // listed.
    if (ResultFlag)
        ReadAgain(AllMembersQuery());
}

void TFrmHYGL_XG::QWE1Click()
{
    if (!CheckRight(QStringLiteral("hykgs"), this))
        return;
    const QSqlRecord member = CurrentMember();
    if (member.isEmpty())
        return;
    ResultFlag = false;
    const QString cardNo = member.value(QStringLiteral("hykh")).toString();
    const bool stale = m_dialogs.reportLost(this, cardNo);
    // A saved loss report relists every member; an unsaved but stale one rereads the current
    // search.
    if (ResultFlag)
        ReadAgain(AllMembersQuery());
    else if (stale)
        ReadAgain(m_last);
}

void TFrmHYGL_XG::QWE2Click()
{
    if (!CheckRight(QStringLiteral("hykqxgs"), this))
        return;
    const QSqlRecord member = CurrentMember();
    if (member.isEmpty())
        return;
    ResultFlag = false;
    const QString cardNo = member.value(QStringLiteral("hykh")).toString();
    const bool stale = m_dialogs.cancelLoss(this, cardNo);
    // Same rereading rule as the loss report.
    if (ResultFlag)
        ReadAgain(AllMembersQuery());
    else if (stale)
        ReadAgain(m_last);
}

void TFrmHYGL_XG::N2Click()
{
    // Shows the row as the grid holds it; nothing is read again afterwards, since the view changes
    // nothing.
    const QSqlRecord member = CurrentMember();
    if (member.isEmpty())
        return;
    TFrmCKHHXX view(member, this);
    view.exec();
}

void TFrmHYGL_XG::N1Click()
{
    // Card change is not offered; the entry only checks its right.
    CheckRight(QStringLiteral("hyzz"), this);
}
