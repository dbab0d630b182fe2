/*
 * Builds the reminder centre page: list buttons on the left, edit buttons and a card-number search
 * above a read-only grid fed by a SqlListModel. Each list button checks a right, builds a
 * SqlCondition and calls showList, which loads the model and makes the first row current. The add,
 * modify and delete paths run a modal dialog or a delete, then call readAgain, which restores the
 * row position through ListPlace. m_listed keeps the condition last loaded, so a list that turns
 * out stale can be read again with the same query. Dialog results come back in the shared
 * ResultFlag and ResultText, which each handler clears before exec.
 */
#include "reminders/reminder_centre_page.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

#include "app/prompt.h"
#include "app/rights.h"
#include "app/shared_values.h"
#include "data/data_module.h"
#include "reminders/reminder_edit_dialog.h"
#include "reminders/reminder_model.h"
#include "reminders/sms_outbox_dialog.h"
#include "widgets/form_helpers.h"
#include "widgets/list_place.h"
#include "widgets/sql_list_model.h"

namespace {
// Shows the leading columns; the rest of the statement is read by the buttons.
class ReminderListModel : public SqlListModel {
public:
    // Only the first RlShown captions are passed, and columnCount reports RlShown, so the grid
    // shows those columns; record() still gives the whole row.
    explicit ReminderListModel(QObject* parent) : SqlListModel(ReminderListCaptions().mid(0, RlShown), parent) {}
    // Child indexes report no columns, which keeps the model a flat list.
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : RlShown; }
};
}  // namespace

TFrmSJTX::TFrmSJTX(QWidget* owner, QWidget* host) : Tmain(owner, host)
{
    setObjectName(QStringLiteral("TFrmSJTX"));
    setWindowTitle(QStringLiteral("事件提醒"));

    // Gives every side and top button the same minimum width.
    const auto button = [this](const char* name, const QString& text) {
        QPushButton* b = PlainButton(text, name, this);
        b->setMinimumWidth(104);
        return b;
    };
    auto* today = button("bsSkinXFormButton1", QStringLiteral("当日提醒"));
    auto* all = button("bsSkinXFormButton2", QStringLiteral("全部提醒"));
    auto* sms = button("bsSkinXFormButton3", QStringLiteral("发送短信"));
    auto* add = button("bsSkinXFormButton9", QStringLiteral("增加提醒内容"));
    auto* modify = button("bsSkinXFormButton10", QStringLiteral("修改提醒内容"));
    auto* remove = button("bsSkinXFormButton11", QStringLiteral("删除提醒内容"));
    auto* filter = button("bsSkinXFormButton5", QStringLiteral("提醒内容过滤"));
    // Kept as a member because FormShow gives it the focus.
    m_search = button("bsSkinXFormButton4", QStringLiteral("查询"));
    bsSkinEdit1 = new QLineEdit(this);
    bsSkinEdit1->setObjectName(QStringLiteral("bsSkinEdit1"));
    bsSkinEdit1->setMinimumWidth(180);

    m_model = new ReminderListModel(this);
    DBGridEh2 = MakeReadOnlyGrid(this);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setModel(m_model);
    DBGridEh2->horizontalHeader()->setStretchLastSection(true);
    // One width per shown column, in column order.
    const int widths[RlShown] = {64, 96, 80, 64, 64, 90, 160, 120, 90, 110, 100, 140};
    for (int c = 0; c < RlShown; ++c)
        DBGridEh2->setColumnWidth(c, widths[c]);

    auto* left = new QVBoxLayout;
    left->addWidget(today);
    left->addWidget(all);
    left->addWidget(sms);
    left->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(add);
    top->addWidget(modify);
    top->addWidget(remove);
    top->addWidget(filter);
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("请输入会员编号"), this));
    top->addWidget(bsSkinEdit1);
    top->addWidget(m_search);
    auto* right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(DBGridEh2, 1);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 8);
    lay->addLayout(left);
    lay->addLayout(right, 1);

    connect(today, &QPushButton::clicked, this, &TFrmSJTX::bsSkinXFormButton1Click);
    connect(all, &QPushButton::clicked, this, &TFrmSJTX::bsSkinXFormButton2Click);
    connect(sms, &QPushButton::clicked, this, &TFrmSJTX::bsSkinXFormButton3Click);
    connect(m_search, &QPushButton::clicked, this, &TFrmSJTX::bsSkinXFormButton4Click);
    // Pressing Enter in the card field runs the same search as the 查询 button.
    connect(bsSkinEdit1, &QLineEdit::returnPressed, this, &TFrmSJTX::bsSkinXFormButton4Click);
    connect(filter, &QPushButton::clicked, this, &TFrmSJTX::bsSkinXFormButton5Click);
    connect(add, &QPushButton::clicked, this, &TFrmSJTX::bsSkinXFormButton9Click);
    connect(modify, &QPushButton::clicked, this, &TFrmSJTX::bsSkinXFormButton10Click);
    // A double click on a row opens the modify dialog, as the button does.
    connect(DBGridEh2, &QTableView::doubleClicked, this, &TFrmSJTX::bsSkinXFormButton10Click);
    connect(remove, &QPushButton::clicked, this, &TFrmSJTX::bsSkinXFormButton11Click);

    // By default, a modal TFrmSendSMS that exists only for the exec; the member may be replaced
    // before the button is pressed.
    openOutbox = [](QWidget* parent) {
        TFrmSendSMS outbox(parent);
        outbox.exec();
    };
}

void TFrmSJTX::showEvent(QShowEvent* e)
{
    Tmain::showEvent(e);
    // m_shown makes FormShow run on the first show only, not each time the page is shown again.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmSJTX::FormShow() { m_search->setFocus(); }

void TFrmSJTX::load(const SqlCondition& cond)
{
    // Set before the load and whether or not it succeeds, so a later readAgain(m_listed) repeats
    // the query that was asked for.
    m_listed = cond;
    if (!m_model->Load(ReminderListSql(cond), cond.values))
        ShowMessage(this, QStringLiteral("错误"), kListNotReadText, PromptIcon::Information);
}

void TFrmSJTX::showList(const SqlCondition& cond)
{
    load(cond);
    // An empty result leaves the current index as it is.
    if (m_model->rowCount() > 0)
        DBGridEh2->setCurrentIndex(DBGridEh2->model()->index(0, 0));
}

void TFrmSJTX::readAgain(const SqlCondition& cond)
{
    // Compared before load, because load overwrites m_listed.
    const bool sameList = cond == m_listed;
    // Built before the load so it can note the current row's txid; Restore then finds that
    // reminder in the new rows.
    const ListPlace place(DBGridEh2, QStringLiteral("txid"));
    load(cond);
    place.Restore(sameList);
}

int TFrmSJTX::RowCount() const { return m_model->rowCount(); }

void TFrmSJTX::SelectRow(int row)
{
    // The row is fetched into the model first, so setCurrentIndex gets a valid index.
    m_model->FetchTo(row);
    DBGridEh2->setCurrentIndex(m_model->index(row, 0));
}

qint64 TFrmSJTX::CurrentReminderId() const
{
    const QModelIndex cur = DBGridEh2->currentIndex();
    // Returns 0 for no current row, or for a row past the model's count.
    if (!cur.isValid() || cur.row() >= m_model->rowCount())
        return 0;
    return m_model->record(cur.row()).value(RlTxid).toLongLong();
}

void TFrmSJTX::bsSkinXFormButton1Click()
{
    if (!CheckRight(QStringLiteral("txcx"), this))
        return;
    // When the flags cannot be recomputed (another counter holds the write
    // lock past the wait), those stored are listed: what was due on an earlier
    // day shows again rather than an empty list that reads as nothing due.
    DueTodayService service;
    service.recompute();
    showList(DueRemindersCondition());
}

void TFrmSJTX::bsSkinXFormButton2Click()
{
    if (!CheckRight(QStringLiteral("txcx"), this))
        return;
    // An empty condition lists every reminder.
    showList({});
}

void TFrmSJTX::bsSkinXFormButton3Click()
{
    if (!CheckRight(QStringLiteral("txcx"), this))
        return;
    // An empty function does nothing.
    if (openOutbox)
        openOutbox(this);
}

void TFrmSJTX::bsSkinXFormButton4Click()
{
    const QString text = TrimBlanks(bsSkinEdit1->text());
    // A blank card number falls back to today's list; that handler checks the right itself, so the
    // check here comes after.
    if (text.isEmpty()) {
        bsSkinXFormButton1Click();
        return;
    }
    if (!CheckRight(QStringLiteral("txcx"), this))
        return;
    showList(CardRemindersCondition(text));
}

void TFrmSJTX::bsSkinXFormButton5Click()
{
    if (!CheckRight(QStringLiteral("txcx"), this))
        return;
    // The values are shared between dialogs, so they are cleared; otherwise a result left by an
    // earlier dialog would be read as this one's.
    ResultFlag = false;
    ResultText.clear();
    {
        TFrmTXNRGL dialog(this);
        // The inner block destroys the dialog before the list is reloaded.
        dialog.exec();
    }
    // ResultFlag is set only by the filter's apply, which also stores the filter in
    // ReminderFilterResult.
    if (ResultFlag)
        showList(ReminderFilterResult.condition());
}

void TFrmSJTX::bsSkinXFormButton9Click()
{
    if (!CheckRight(QStringLiteral("zjtx"), this))
        return;
    ResultFlag = false;
    ResultText.clear();
    {
        TFrmTJTXNR dialog(this);
        dialog.exec();
    }
    // ResultText holds the card number of the reminder just added, so that card's reminders are
    // listed.
    if (ResultFlag)
        readAgain(CardRemindersCondition(ResultText));
}

void TFrmSJTX::bsSkinXFormButton10Click()
{
    if (!CheckRight(QStringLiteral("xgtx"), this))
        return;
    const QModelIndex cur = DBGridEh2->currentIndex();
    // Does nothing on an empty list or when no row is current.
    if (m_model->rowCount() == 0 || !cur.isValid())
        return;
    const qint64 id = m_model->record(cur.row()).value(RlTxid).toLongLong();
    ResultFlag = false;
    ResultText.clear();
    bool stale = false;
    {
        // The reminder as stored now: the list may be older than another counter's change.
        TFrmXGTXNR dialog(this);
        // Reads the stored row before exec, so the dialog shows what is stored now, not the grid's
        // copy.
        dialog.LoadReminder(id);
        dialog.exec();
        stale = dialog.ListStale();
    }
    // After a save, that card's list is shown; after a cancel on a stale reminder, the same list
    // is read again.
    if (ResultFlag)
        readAgain(CardRemindersCondition(ResultText));
    else if (stale)
        readAgain(m_listed);
}

void TFrmSJTX::bsSkinXFormButton11Click()
{
    if (!CheckRight(QStringLiteral("sctx"), this))
        return;
    const qint64 id = CurrentReminderId();
    // 0 means no row is current.
    if (id <= 0)
        return;
    if (!ConfirmRemoval(this, QStringLiteral("提示"), QStringLiteral("是否删除提醒？")))
        return;
    const SaveResult r = DeleteReminder(id);
    // On failure the message is shown, and the list is read again only when the reminder had
    // changed or was gone.
    if (!r.ok()) {
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + r.message,
                    PromptIcon::Information);
        // A reminder said gone leaves the list.
        if (r.rowChangedOrGone())
            readAgain(m_listed);
        return;
    }
    // After a delete, all reminders are listed.
    readAgain({});
}
