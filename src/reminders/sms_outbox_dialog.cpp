/*
 * Implements the SMS dialog: a three-page form for the outbox grid, received messages and the
 * gateway balance, plus the in-memory model behind the outbox grid. OutboxModel keeps each row
 * twice, as edited and as last read, so only rows whose tick, card, name, number or text differ
 * are written, and a failed write puts the stored row back. The dialog writes pending grid edits
 * before every other database write, when the current row changes and on closing, then reads the
 * outbox again so the grid follows the database. A sending run works from the ids listed when it
 * starts and keeps the form responsive; m_running and m_closeWanted make a second run or a close
 * wait for it. Balance and receive queries each use a client built by makeClient.
 */
#include "reminders/sms_outbox_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/network_presence.h"
#include "app/prompt.h"
#include "data/data_module.h"
#include "reminders/reminder_model.h"
#include "reminders/reminder_store.h"
#include "widgets/form_helpers.h"
#include "widgets/form_placement.h"
#include "widgets/list_place.h"
#include "widgets/sql_list_model.h"

// --- the outbox grid's model ---------------------------------------------------------

void OutboxModel::setRows(QList<OutboxRow> rows)
{
    // Both lists are replaced inside one model reset. The copy in m_loaded is the baseline that
    // hasEdits compares against, so freshly loaded rows start with no pending edits.
    beginResetModel();
    m_rows = std::move(rows);
    m_loaded = m_rows;
    endResetModel();
}

// Compares only the five fields that setData can change; errmsg and strle are never edited, so
// they are left out. The caller must pass a row in range, since both lists are indexed directly.
bool OutboxModel::hasEdits(int row) const
{
    const OutboxRow& edited = m_rows[row];
    const OutboxRow& loaded = m_loaded[row];
    return edited.ifsend != loaded.ifsend || edited.hyid != loaded.hyid || edited.hyname != loaded.hyname ||
           edited.hyphone != loaded.hyphone || edited.smsnr != loaded.smsnr;
}

QString OutboxModel::submitRow(int row)
{
    // An out-of-range row, including the -1 from currentRow when nothing is selected, or a row
    // without edits, is a no-op that reports no error.
    if (row < 0 || row >= m_rows.size() || !hasEdits(row))
        return {};
    const OutboxRow& edited = m_rows[row];
    const OutboxRow& loaded = m_loaded[row];
    // StoreOutboxEdits gets both the loaded and the edited row, and an empty string means success.
    const QString error = StoreOutboxEdits(loaded, edited);
    // On success the baseline moves forward, so a second submit of the same row does nothing. On
    // failure the edits are dropped and the row is read back from the database.
    if (error.isEmpty())
        m_loaded[row] = edited;
    else
        reloadRow(row);
    return error;
}

QString OutboxModel::submitAll()
{
    // Keeps going after a failure so every row gets its chance to be written. Only the first
    // non-empty error is returned, and rows that failed have already been reloaded by submitRow.
    QString first;
    for (int i = 0; i < m_rows.size(); ++i) {
        const QString error = submitRow(i);
        if (first.isEmpty())
            first = error;
    }
    return first;
}

void OutboxModel::refreshRow(int row)
{
    // A row with pending edits is left alone, so a refresh never overwrites what the user typed.
    if (row >= 0 && row < m_rows.size() && !hasEdits(row))
        reloadRow(row);
}

void OutboxModel::reloadRow(int row)
{
    OutboxRow fresh;
    // When ReadOutboxRow reports failure, the row falls back to its loaded copy. Any unsaved edits
    // are dropped either way, and the baseline is reset to match.
    m_rows[row] = ReadOutboxRow(m_rows[row].id, &fresh) ? fresh : m_loaded[row];
    m_loaded[row] = m_rows[row];
    // The whole row is repainted, because any column may have changed.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

int OutboxModel::rowCount(const QModelIndex& parent) const
{
    // The model is flat: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int OutboxModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant OutboxModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const OutboxRow& r = m_rows[index.row()];
    // The tick is shown only through the check-state role, so its column has no display text.
    if (role == Qt::CheckStateRole && index.column() == Tick)
        return r.ifsend ? Qt::Checked : Qt::Unchecked;
    // Row colours match the legend beside the grid. A negative strle paints red, kOutboxWaiting
    // paints green, and every other value uses the default colour.
    if (role == Qt::ForegroundRole) {
        if (r.strle < 0)
            return QColor(Qt::red);
        if (r.strle == kOutboxWaiting)
            return QColor(0, 128, 0);
        return {};
    }
    // Display and edit roles share the same values, so an editor opens on the current text.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case Id: return r.id;
    case Hyid: return r.hyid;
    case Hyname: return r.hyname;
    case Hyphone: return r.hyphone;
    case Smsnr: return r.smsnr;
    case Errmsg: return r.errmsg;
    case Strle: return r.strle;
    default: return {};
    }
}

bool OutboxModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return false;
    OutboxRow& r = m_rows[index.row()];
    if (role == Qt::CheckStateRole && index.column() == Tick) {
        // Checked is compared as an int, so a view that sends Qt::Checked (2) sets ifsend, and any
        // other state clears it.
        r.ifsend = value.toInt() == Qt::Checked;
    } else if (role == Qt::EditRole) {
        switch (index.column()) {
        case Hyid: r.hyid = value.toString(); break;
        case Hyname: r.hyname = value.toString(); break;
        case Hyphone: r.hyphone = value.toString(); break;
        case Smsnr: r.smsnr = value.toString(); break;
        // Id, Errmsg and Strle are not editable; flags() does not mark them editable either.
        default: return false;
        }
    } else {
        return false;
    }
    // Only the changed role is named, so views repaint just that part of the cell.
    emit dataChanged(index, index, {role});
    return true;
}

Qt::ItemFlags OutboxModel::flags(const QModelIndex& index) const
{
    // Starts from the base flags, so every cell stays selectable and enabled.
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == Tick)
        f |= Qt::ItemIsUserCheckable;
    else if (index.column() == Hyid || index.column() == Hyname || index.column() == Hyphone ||
             index.column() == Smsnr)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant OutboxModel::headerData(int section, Qt::Orientation o, int role) const
{
    // One caption per Column value, in enum order; the array size ColumnCount makes the two match.
    static const char* const captions[ColumnCount] = {"选择", "编号", "会员编号", "会员名称",
                                                      "会员手机", "发送内容", "错误内容", "错误类型"};
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return QString::fromUtf8(captions[section]);
    return QAbstractTableModel::headerData(section, o, role);
}

// --- the form ------------------------------------------------------------------------

namespace {
// Makes one legend line: a coloured square and its text, coloured through a style sheet using a
// colour name such as "red".
QLabel* Legend(const QString& text, const char* colour, QWidget* parent)
{
    auto* l = new QLabel(QStringLiteral("■ ") + text, parent);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
    return l;
}
}  // namespace

TFrmSendSMS::TFrmSendSMS(QWidget* owner) : QDialog(owner)
{
    PrepareModalForm(this);
    setObjectName(QStringLiteral("TFrmSendSMS"));
    setWindowTitle(QStringLiteral("发送短信"));
    // The default client factory. Code outside the dialog may replace makeClient before any call,
    // because every gateway call reads it at that moment.
    makeClient = [] { return SmsGatewayClient(); };

    auto* root = new QVBoxLayout(this);
    bsSkinPageControl1 = new QTabWidget(this);
    bsSkinPageControl1->setObjectName(QStringLiteral("bsSkinPageControl1"));
    root->addWidget(bsSkinPageControl1, 1);

    // Page 1: the outbox.
    auto* sendPage = new QWidget(bsSkinPageControl1);
    auto* sendLayout = new QVBoxLayout(sendPage);
    auto* gridRow = new QHBoxLayout;
    m_outbox = new OutboxModel(this);
    DBGridEh1 = new QTableView(sendPage);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    // Single-row selection keeps currentRow() unambiguous for the modify, delete and save buttons.
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells open an editor only on a double click or the edit key, so a single click just selects
    // and fills the editors below.
    DBGridEh1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    DBGridEh1->verticalHeader()->hide();
    DBGridEh1->verticalHeader()->setDefaultSectionSize(24);
    DBGridEh1->horizontalHeader()->setStretchLastSection(true);
    DBGridEh1->setModel(m_outbox);
    // The id column is used only to find rows again, never shown.
    DBGridEh1->setColumnHidden(OutboxModel::Id, true);
    // One width per column, in Column order. A 0 keeps the default width; that entry is the hidden
    // Id column.
    const int widths[] = {40, 0, 90, 80, 110, 220, 160, 60};
    for (int c = 0; c < OutboxModel::ColumnCount; ++c)
        if (widths[c] > 0)
            DBGridEh1->setColumnWidth(c, widths[c]);
    auto* gridColumn = new QVBoxLayout;
    gridColumn->addWidget(DBGridEh1, 1);
    lblFooter = new QLabel(sendPage);
    lblFooter->setObjectName(QStringLiteral("lblFooter"));
    gridColumn->addWidget(lblFooter);
    gridRow->addLayout(gridColumn, 1);
    auto* legends = new QVBoxLayout;
    legends->addWidget(Legend(QStringLiteral("正常发送"), "black", sendPage));
    legends->addWidget(Legend(QStringLiteral("不能发送"), "red", sendPage));
    legends->addWidget(Legend(QStringLiteral("等待发送"), "green", sendPage));
    legends->addStretch();
    gridRow->addLayout(legends);
    sendLayout->addLayout(gridRow, 1);

    auto* editors = new QGroupBox(QStringLiteral("发送内容"), sendPage);
    auto* editorGrid = new QGridLayout(editors);
    bsSkinEdit1 = new QLineEdit(editors);
    bsSkinEdit1->setObjectName(QStringLiteral("bsSkinEdit1"));
    MemNote = new QPlainTextEdit(editors);
    MemNote->setObjectName(QStringLiteral("MemNote"));
    MemNote->setFixedHeight(64);
    AddCaptioned(editorGrid, QStringLiteral("输入手机号码："), bsSkinEdit1, 0, 0);
    editorGrid->addWidget(MemNote, 1, 0, 1, 2);
    editorGrid->addWidget(new QLabel(QStringLiteral("短信内容最多不超过70个汉字"), editors), 2, 0, 1, 2);

    auto* views = new QGroupBox(QStringLiteral("查询条件"), sendPage);
    auto* viewLayout = new QGridLayout(views);
    const auto radio = [views](const char* name, const QString& text) {
        auto* r = new QRadioButton(text, views);
        r->setObjectName(QLatin1String(name));
        return r;
    };
    bsSkinCheckRadioBox1 = radio("bsSkinCheckRadioBox1", QStringLiteral("所有短信"));
    bsSkinCheckRadioBox2 = radio("bsSkinCheckRadioBox2", QStringLiteral("发送成功"));
    bsSkinCheckRadioBox3 = radio("bsSkinCheckRadioBox3", QStringLiteral("发送失败"));
    bsSkinCheckRadioBox4 = radio("bsSkinCheckRadioBox4", QStringLiteral("等待发送"));
    bsSkinCheckRadioBox1->setChecked(true);
    bsSkinXFormButton9 = PlainButton(QStringLiteral("查询"), "bsSkinXFormButton9", views);
    viewLayout->addWidget(bsSkinCheckRadioBox1, 0, 0);
    viewLayout->addWidget(bsSkinCheckRadioBox2, 0, 1);
    viewLayout->addWidget(bsSkinCheckRadioBox3, 1, 0);
    viewLayout->addWidget(bsSkinCheckRadioBox4, 1, 1);
    viewLayout->addWidget(bsSkinXFormButton9, 2, 0, 1, 2);

    auto* lower = new QHBoxLayout;
    lower->addWidget(editors, 1);
    lower->addWidget(views);
    sendLayout->addLayout(lower);

    bsSkinGauge1 = new QProgressBar(sendPage);
    bsSkinGauge1->setObjectName(QStringLiteral("bsSkinGauge1"));
    // The progress bar is visible only while a sending run is under way.
    bsSkinGauge1->hide();
    sendLayout->addWidget(bsSkinGauge1);

    auto* buttons = new QHBoxLayout;
    bsSkinXFormButton7 = PlainButton(QStringLiteral("添加"), "bsSkinXFormButton7", sendPage);
    bsSkinXFormButton1 = PlainButton(QStringLiteral("添加会员"), "bsSkinXFormButton1", sendPage);
    bsSkinXFormButton2 = PlainButton(QStringLiteral("修改"), "bsSkinXFormButton2", sendPage);
    bsSkinXFormButton3 = PlainButton(QStringLiteral("删除"), "bsSkinXFormButton3", sendPage);
    bsSkinXFormButton8 = PlainButton(QStringLiteral("保存"), "bsSkinXFormButton8", sendPage);
    bsSkinXFormButton4 = PlainButton(QStringLiteral("发送"), "bsSkinXFormButton4", sendPage);
    bsSkinXFormButton6 = PlainButton(QStringLiteral("关闭"), "bsSkinXFormButton6", sendPage);
    for (QPushButton* b : {bsSkinXFormButton7, bsSkinXFormButton1, bsSkinXFormButton2, bsSkinXFormButton3,
                           bsSkinXFormButton8, bsSkinXFormButton4, bsSkinXFormButton6})
        buttons->addWidget(b);
    buttons->addStretch();
    sendLayout->addLayout(buttons);
    bsSkinPageControl1->addTab(sendPage, QStringLiteral("    短信发送    "));

    // The member picker lies over the outbox, hidden until opened.
    bsSkinPanel1 = new QFrame(sendPage);
    bsSkinPanel1->setObjectName(QStringLiteral("bsSkinPanel1"));
    bsSkinPanel1->setFrameShape(QFrame::StyledPanel);
    bsSkinPanel1->setAutoFillBackground(true);
    auto* pickerLayout = new QVBoxLayout(bsSkinPanel1);
    auto* pickerRow = new QHBoxLayout;
    bsSkinEdit3 = new QLineEdit(bsSkinPanel1);
    bsSkinEdit3->setObjectName(QStringLiteral("bsSkinEdit3"));
    bsSkinXFormButton13 = PlainButton(QStringLiteral("查询"), "bsSkinXFormButton13", bsSkinPanel1);
    bsSkinXFormButton11 = PlainButton(QStringLiteral("确定"), "bsSkinXFormButton11", bsSkinPanel1);
    bsSkinXFormButton12 = PlainButton(QStringLiteral("关闭"), "bsSkinXFormButton12", bsSkinPanel1);
    pickerRow->addWidget(new QLabel(QStringLiteral("请输入会员编号或姓名"), bsSkinPanel1));
    pickerRow->addWidget(bsSkinEdit3, 1);
    pickerRow->addWidget(bsSkinXFormButton13);
    pickerRow->addWidget(bsSkinXFormButton11);
    pickerRow->addWidget(bsSkinXFormButton12);
    pickerLayout->addLayout(pickerRow);
    // The five captions match the five columns that both member queries select, in the same order.
    m_members = new SqlListModel({QStringLiteral("会员卡号"), QStringLiteral("会员姓名"), QStringLiteral("会员卡等级"),
                                  QStringLiteral("优惠方式"), QStringLiteral("联系电话")},
                                 this);
    DBGridEh2 = MakeReadOnlyGrid(bsSkinPanel1);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    pickerLayout->addWidget(DBGridEh2, 1);
    bsSkinPanel1->hide();

    // Page 2: received messages.
    auto* receivePage = new QWidget(bsSkinPageControl1);
    auto* receiveLayout = new QVBoxLayout(receivePage);
    auto* receiveRow = new QHBoxLayout;
    bsSkinCheckRadioBox5 = new QCheckBox(QStringLiteral("不保存接收短信"), receivePage);
    bsSkinCheckRadioBox5->setObjectName(QStringLiteral("bsSkinCheckRadioBox5"));
    bsSkinXFormButton14 = PlainButton(QStringLiteral("接收短信"), "bsSkinXFormButton14", receivePage);
    bsSkinEdit4 = new QLineEdit(receivePage);
    bsSkinEdit4->setObjectName(QStringLiteral("bsSkinEdit4"));
    bsSkinEdit4->setReadOnly(true);
    bsSkinEdit4->setMaximumWidth(80);
    lblReceiveMessage = new QLabel(receivePage);
    lblReceiveMessage->setObjectName(QStringLiteral("lblReceiveMessage"));
    receiveRow->addWidget(bsSkinCheckRadioBox5);
    receiveRow->addWidget(bsSkinXFormButton14);
    receiveRow->addWidget(new QLabel(QStringLiteral("接收短信数量为："), receivePage));
    receiveRow->addWidget(bsSkinEdit4);
    receiveRow->addWidget(new QLabel(QStringLiteral("条"), receivePage));
    receiveRow->addWidget(lblReceiveMessage, 1);
    receiveLayout->addLayout(receiveRow);
    // Received messages have three columns: number, time and text. Their captions are set in
    // FormShow.
    bsSkinStringGrid1 = new QTableWidget(0, 3, receivePage);
    bsSkinStringGrid1->setObjectName(QStringLiteral("bsSkinStringGrid1"));
    bsSkinStringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bsSkinStringGrid1->verticalHeader()->hide();
    bsSkinStringGrid1->horizontalHeader()->setStretchLastSection(true);
    bsSkinStringGrid1->setColumnWidth(0, 120);
    bsSkinStringGrid1->setColumnWidth(1, 150);
    receiveLayout->addWidget(bsSkinStringGrid1, 1);
    bsSkinPageControl1->addTab(receivePage, QStringLiteral("    短信接收    "));

    // Page 3: balance.
    auto* balancePage = new QWidget(bsSkinPageControl1);
    auto* balanceLayout = new QVBoxLayout(balancePage);
    auto* balanceRow = new QHBoxLayout;
    bsSkinXFormButton5 = PlainButton(QStringLiteral("查询"), "bsSkinXFormButton5", balancePage);
    bsSkinEdit5 = new QLineEdit(balancePage);
    bsSkinEdit5->setObjectName(QStringLiteral("bsSkinEdit5"));
    bsSkinEdit5->setReadOnly(true);
    bsSkinEdit5->setMaximumWidth(100);
    lblBalanceMessage = new QLabel(balancePage);
    lblBalanceMessage->setObjectName(QStringLiteral("lblBalanceMessage"));
    balanceRow->addWidget(new QLabel(QStringLiteral("剩余短信数量为："), balancePage));
    balanceRow->addWidget(bsSkinEdit5);
    balanceRow->addWidget(new QLabel(QStringLiteral("条"), balancePage));
    balanceRow->addWidget(bsSkinXFormButton5);
    balanceRow->addWidget(lblBalanceMessage, 1);
    balanceLayout->addLayout(balanceRow);
    balanceLayout->addStretch();
    bsSkinPageControl1->addTab(balancePage, QStringLiteral("     短信查询     "));

    connect(DBGridEh1, &QTableView::clicked, this, &TFrmSendSMS::DBGridEh1CellClick);
    // Leaving a row writes its pending edits. The previous index is invalid right after a reset,
    // when there is no row to leave.
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex&, const QModelIndex& previous) {
                if (previous.isValid()) {
                    const QString error = m_outbox->submitRow(previous.row());
                    if (!error.isEmpty())
                        failed(error);
                }
            });
    connect(bsSkinXFormButton7, &QPushButton::clicked, this, &TFrmSendSMS::bsSkinXFormButton7Click);
    connect(bsSkinXFormButton1, &QPushButton::clicked, this, &TFrmSendSMS::bsSkinXFormButton1Click);
    connect(bsSkinXFormButton2, &QPushButton::clicked, this, &TFrmSendSMS::bsSkinXFormButton2Click);
    connect(bsSkinXFormButton3, &QPushButton::clicked, this, &TFrmSendSMS::bsSkinXFormButton3Click);
    connect(bsSkinXFormButton8, &QPushButton::clicked, this, &TFrmSendSMS::bsSkinXFormButton8Click);
    connect(bsSkinXFormButton4, &QPushButton::clicked, this, &TFrmSendSMS::bsSkinXFormButton4Click);
    connect(bsSkinXFormButton6, &QPushButton::clicked, this, &TFrmSendSMS::bsSkinXFormButton6Click);
    connect(bsSkinXFormButton9, &QPushButton::clicked, this, &TFrmSendSMS::bsSkinXFormButton9Click);
    connect(bsSkinXFormButton13, &QPushButton::clicked, this, &TFrmSendSMS::bsSkinXFormButton13Click);
    // Enter in the search box runs the same search as its button; keyPressEvent stops the key from
    // reaching any button.
    connect(bsSkinEdit3, &QLineEdit::returnPressed, this, &TFrmSendSMS::bsSkinXFormButton13Click);
    connect(bsSkinXFormButton11, &QPushButton::clicked, this, &TFrmSendSMS::bsSkinXFormButton11Click);
    // A double click in the member list confirms the pick, as the 确定 button does.
    connect(DBGridEh2, &QTableView::doubleClicked, this, &TFrmSendSMS::bsSkinXFormButton11Click);
    connect(bsSkinXFormButton12, &QPushButton::clicked, this, &TFrmSendSMS::bsSkinXFormButton12Click);
    connect(bsSkinXFormButton5, &QPushButton::clicked, this, &TFrmSendSMS::bsSkinXFormButton5Click);
    connect(bsSkinXFormButton14, &QPushButton::clicked, this, &TFrmSendSMS::bsSkinXFormButton14Click);

    resize(860, 560);
}

void TFrmSendSMS::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Runs FormShow after the base handling on every show, so the account and outbox are read
    // again each time the dialog opens.
    FormShow();
}

void TFrmSendSMS::FormShow()
{
    // The account is loaded before the outbox opens.
    LoadSmsAccount();
    openOutbox(OutboxView::All);
    bsSkinStringGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("手机号"), QStringLiteral("发送时间"), QStringLiteral("内容")});
}

OutboxView TFrmSendSMS::chosenView() const
{
    // The first checked radio button wins; when none of buttons 2 to 4 is checked, the view is
    // All.
    if (bsSkinCheckRadioBox2->isChecked())
        return OutboxView::Sent;
    if (bsSkinCheckRadioBox3->isChecked())
        return OutboxView::Failed;
    if (bsSkinCheckRadioBox4->isChecked())
        return OutboxView::Waiting;
    return OutboxView::All;
}

void TFrmSendSMS::fillOutbox(OutboxView view)
{
    // The view is recorded so readOutboxAgain can tell whether its refill shows the same list.
    m_view = view;
    bool read = false;
    // Painting is held off while the model resets, and the whole list is then drawn once.
    DBGridEh1->setUpdatesEnabled(false);
    m_outbox->setRows(LoadOutbox(view, &read));
    DBGridEh1->setUpdatesEnabled(true);
    // The footer shows the number of rows now listed, for example 当前记录数：12 after twelve rows are
    // loaded.
    lblFooter->setText(QStringLiteral("当前记录数：") + QString::number(m_outbox->rowCount()));
    if (!read)  // an empty outbox would read as nothing waiting
        ShowMessage(this, QStringLiteral("错误"), kListNotReadText, PromptIcon::Information);
}

void TFrmSendSMS::openOutbox(OutboxView view)
{
    fillOutbox(view);
    // The Hyid cell is made current rather than Tick or the hidden Id, so editing starts on the
    // card column.
    if (m_outbox->rowCount() > 0)
        DBGridEh1->setCurrentIndex(m_outbox->index(0, OutboxModel::Hyid));
}

void TFrmSendSMS::readOutboxAgain()
{
    // Refills always show every message, so the old place can be matched by id only when the All
    // view was shown before.
    const bool sameList = m_view == OutboxView::All;
    // The place must be taken before fillOutbox, while the id lambda still reads the rows it was
    // built from.
    const ListPlace place(DBGridEh1, [this](int row) { return QVariant(m_outbox->rows().at(row).id); });
    fillOutbox(OutboxView::All);
    place.Restore(sameList);
}

int TFrmSendSMS::currentRow() const
{
    const QModelIndex cur = DBGridEh1->currentIndex();
    // Also checks the model's row count, so a stale view index past the end gives -1.
    return cur.isValid() && cur.row() < m_outbox->rowCount() ? cur.row() : -1;
}

void TFrmSendSMS::failed(const QString& error)
{
    // Every database failure uses this one prompt, with the store's error text added after a fixed
    // prefix.
    ShowMessage(this, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + error,
                PromptIcon::Information);
}

void TFrmSendSMS::showGatewayFailure(SmsFailure f)
{
    ShowMessage(this, QStringLiteral("错误"), SmsFailureText(f), PromptIcon::None);
}

void TFrmSendSMS::DBGridEh1CellClick(const QModelIndex& index)
{
    if (!index.isValid() || index.row() >= m_outbox->rowCount())
        return;
    // The row as stored now is what "修改" starts from: the grid may be older
    // than another counter's change.
    m_outbox->refreshRow(index.row());
    // The row is read after refreshRow, so the editors get the stored values unless this row has
    // edits of its own.
    const OutboxRow& r = m_outbox->rows().at(index.row());
    // The editors get trimmed copies; changing them does not touch the grid row until 修改 is
    // pressed.
    bsSkinEdit1->setText(TrimBlanks(r.hyphone));
    MemNote->setPlainText(TrimBlanks(r.smsnr));
}

bool TFrmSendSMS::storeGridEdits()
{
    // Any row that failed has already been put back to its stored state by submitRow.
    const QString error = m_outbox->submitAll();
    if (error.isEmpty())
        return true;
    failed(error);
    return false;
}

bool TFrmSendSMS::typedMessage(QString& phone, QString& text)
{
    // Both values are trimmed before the checks, so a number or text made only of blanks counts as
    // empty.
    phone = TrimBlanks(bsSkinEdit1->text());
    text = TrimBlanks(MemNote->toPlainText());
    // The number is checked first, so when both are blank only the missing number is reported.
    if (phone.isEmpty()) {
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("发送手机号不能为空！"));
        return false;
    }
    if (text.isEmpty()) {
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("发送内容不能为空！"));
        return false;
    }
    return true;
}

void TFrmSendSMS::bsSkinXFormButton7Click()
{
    QString phone, text;
    // Input is checked before the grid is written, so a blank editor leaves grid edits pending.
    if (!typedMessage(phone, text) || !storeGridEdits())
        return;
    // A row added by number alone has an empty card and name.
    const QString error = AddOutboxRow(QStringLiteral(""), QStringLiteral(""), phone, text);
    if (!error.isEmpty()) {
        failed(error);
        return;
    }
    // Only the number is cleared; the text stays, so the same message can go to another number.
    bsSkinEdit1->clear();
    readOutboxAgain();
}

void TFrmSendSMS::bsSkinXFormButton2Click()
{
    QString phone, text;
    if (!typedMessage(phone, text) || !storeGridEdits())
        return;
    const int row = currentRow();
    if (row < 0)
        return;
    // The row is read after storeGridEdits, which may have reloaded it.
    const QString error = UpdateOutboxText(m_outbox->rows().at(row), phone, text);
    if (!error.isEmpty())
        failed(error);  // read again: the row may have been changed or deleted meanwhile
    // Reads the outbox whether or not the update failed, so the grid shows what is stored now.
    readOutboxAgain();
}

void TFrmSendSMS::bsSkinXFormButton3Click()
{
    const int row = currentRow();
    // Nothing is asked when the grid is empty or has no current row, or when pending edits could
    // not be written.
    if (m_outbox->rowCount() == 0 || row < 0 || !storeGridEdits())
        return;
    if (!ConfirmRemoval(this, QStringLiteral("提示"), QStringLiteral("您确认删除选中的信息吗？")))
        return;
    // The id is read from the current row before the list is read again; the reread may move or
    // remove it.
    const QString error = DeleteOutboxRow(m_outbox->rows().at(row).id);
    if (!error.isEmpty()) {
        failed(error);
        readOutboxAgain();  // a message deleted at another counter leaves the grid
        return;
    }
    readOutboxAgain();
    ShowMessage(this, QStringLiteral("错误"), QStringLiteral("删除成功！"));
}

void TFrmSendSMS::bsSkinXFormButton8Click()
{
    // currentRow() may be -1, and submitRow treats that as a no-op.
    const QString error = m_outbox->submitRow(currentRow());
    if (!error.isEmpty())
        failed(error);
}

void TFrmSendSMS::bsSkinXFormButton9Click()
{
    // A failed write is reported but does not stop the chosen view from opening.
    const QString error = m_outbox->submitAll();
    if (!error.isEmpty())
        failed(error);
    openOutbox(chosenView());
}

void TFrmSendSMS::bsSkinXFormButton1Click()
{
    // The picker adds rows with the message text, so that text must be written before the picker
    // opens.
    if (TrimBlanks(MemNote->toPlainText()).isEmpty()) {
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("选择会员前请先编辑短信内容！"));
        return;
    }
    // Opens on every member in card order with no bound values. The column order must stay
    // phone-last, as bsSkinXFormButton11Click reads it by position.
    showMembers(QStringLiteral("SELECT hykh, hyxm, klxmc, kmc, yddh FROM hyxx ORDER BY hykh"), {});
    // The panel covers the grid and reaches 40 pixels below it, over the footer and legend row.
    bsSkinPanel1->setGeometry(DBGridEh1->geometry().adjusted(0, 0, 0, 40));
    bsSkinPanel1->show();
    bsSkinPanel1->raise();
}

void TFrmSendSMS::bsSkinXFormButton13Click()
{
    const QString text = TrimBlanks(bsSkinEdit3->text());
    // An empty search does nothing, so the list keeps what it showed before.
    if (text.isEmpty())
        return;
    const SqlCondition c = MemberSearchCondition(text);
    // The WHERE text comes from MemberSearchCondition, and its values are passed separately for
    // binding.
    showMembers(QStringLiteral("SELECT hykh, hyxm, klxmc, kmc, yddh FROM hyxx WHERE ") + c.where +
                    QStringLiteral(" ORDER BY hykh"),
                c.values);
}

void TFrmSendSMS::showMembers(const QString& sql, const QVariantList& values)
{
    // A failed read is reported, but the model is still attached, and whatever it holds is shown.
    if (!m_members->Load(sql, values))
        ShowMessage(this, QStringLiteral("错误"), kListNotReadText, PromptIcon::Information);
    // The model is attached only once, on the first listing.
    if (DBGridEh2->model() != m_members)
        DBGridEh2->setModel(m_members);
    if (m_members->rowCount() > 0)
        DBGridEh2->setCurrentIndex(m_members->index(0, 0));
}

void TFrmSendSMS::bsSkinXFormButton11Click()
{
    const QModelIndex cur = DBGridEh2->currentIndex();
    if (!DBGridEh2->model() || !cur.isValid())
        return;
    // Values are read by position: 0 is the card, 1 the name and 4 the phone, as listed in both
    // member queries.
    const QSqlRecord r = m_members->record(cur.row());
    const QString phone = TrimBlanks(r.value(4).toString());
    if (phone.isEmpty()) {
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("请先维护会员联系电话！"));
        return;
    }
    // Checked only after the phone test passes, so a member without a phone writes nothing.
    if (!storeGridEdits())
        return;
    const QString error = AddOutboxRow(TrimBlanks(r.value(0).toString()), TrimBlanks(r.value(1).toString()), phone,
                                       TrimBlanks(MemNote->toPlainText()));
    if (!error.isEmpty()) {
        failed(error);
        return;
    }
    // The picker stays open and the text stays in place, so more members can be added one after
    // another.
    bsSkinEdit1->clear();
    readOutboxAgain();
}

void TFrmSendSMS::bsSkinXFormButton12Click() { bsSkinPanel1->hide(); }

void TFrmSendSMS::bsSkinXFormButton4Click()
{
    // Needed because processEvents during a run lets clicks, including this button, reach the
    // dialog.
    if (m_running)
        return;  // one run at a time
    if (!storeGridEdits())
        return;
    if (!IsInternetConnected()) {
        showGatewayFailure(SmsFailure::Offline);
        return;
    }
    // The run works from the rows shown when it starts; each is read fresh.
    QList<qint64> ids;
    // Only ids are taken; the grid may be refilled while the run processes events.
    for (const OutboxRow& r : m_outbox->rows())
        ids.append(r.id);
    if (ids.isEmpty())
        return;

    m_running = true;
    // Save, query and close stay usable during a run. Close is deferred through m_closeWanted, and
    // grid edits made meanwhile are written after the run.
    const QList<QPushButton*> locked = {bsSkinXFormButton7, bsSkinXFormButton1, bsSkinXFormButton2,
                                        bsSkinXFormButton3, bsSkinXFormButton4};
    for (QPushButton* b : locked)
        b->setEnabled(false);
    // The bar counts rows. For example, with 5 ids it runs from 0 to 5 as afterRow reports each
    // done row.
    bsSkinGauge1->setRange(0, static_cast<int>(ids.size()));
    bsSkinGauge1->setValue(0);
    bsSkinGauge1->show();

    OutboxRunHooks hooks;
    // Events are processed before each row, so the gauge repaints and the dialog answers while it
    // sends.
    hooks.beforeRow = [] { QCoreApplication::processEvents(); };
    hooks.afterRow = [this](int done) { bsSkinGauge1->setValue(done); };
    hooks.callFailed = [this](SmsFailure f) { showGatewayFailure(f); };
    hooks.storeFailed = [this](const QString& error) { failed(error); };
    // The account and client are taken once, at the start of the run. A returned value means an
    // answer from the gateway could not be recorded, and it gets its own prompt in place of the
    // completion one.
    const std::optional<UnrecordedAnswer> lost = SendOutboxRows(ids, makeClient(), SmsGatewayAccount::current(), hooks);
    if (lost)
        ShowMessage(this, QStringLiteral("错误"), UnrecordedAnswerText(*lost), PromptIcon::Information);
    else
        ShowMessage(this, QStringLiteral("提示"), QStringLiteral("发送完成！"));
    for (QPushButton* b : locked)
        b->setEnabled(true);
    bsSkinGauge1->hide();
    // A tick changed in the grid during the run is kept, not dropped by the reopening.
    const QString error = m_outbox->submitAll();
    if (!error.isEmpty())
        failed(error);
    // The flag is cleared only after the reread, so the run's own refill cannot start a second run
    // or close the dialog midway.
    readOutboxAgain();
    m_running = false;
    // A close asked for during the run happens now. QDialog::reject is called directly, since this
    // class's reject already wrote pending edits above.
    if (m_closeWanted) {
        m_closeWanted = false;
        QDialog::reject();
    }
}

void TFrmSendSMS::bsSkinXFormButton6Click() { reject(); }

void TFrmSendSMS::reject()
{
    if (m_running) {
        // Returning here keeps the dialog open; the run's end checks this flag.
        m_closeWanted = true;  // closes when the run has finished
        return;
    }
    // Pending grid edits are written on close; a failure is reported, but the dialog still closes.
    const QString error = m_outbox->submitAll();
    if (!error.isEmpty())
        failed(error);
    QDialog::reject();
}

void TFrmSendSMS::closeEvent(QCloseEvent* e)
{
    // The window close button is deferred the same way as the 关闭 button.
    if (m_running) {
        m_closeWanted = true;
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TFrmSendSMS::keyPressEvent(QKeyEvent* e)
{
    // Swallowing Enter stops QDialog from pressing its default button while someone types in a
    // field.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;  // Enter presses no button
    QDialog::keyPressEvent(e);
}

void TFrmSendSMS::bsSkinXFormButton5Click()
{
    // Each call builds its own client from makeClient.
    const auto r = makeClient().GetBalance(SmsGatewayAccount::current());
    // The balance text is shown on success, and also on failure when the reply still carries one.
    if (r.ok() || !r.reply.balanceText.isEmpty())
        bsSkinEdit5->setText(r.reply.balanceText);
    if (r.ok())
        lblBalanceMessage->setText(r.reply.message);
    else
        showGatewayFailure(r.failure);
}

void TFrmSendSMS::bsSkinXFormButton14Click()
{
    // The checkbox asks not to keep received messages: checked sends "0", unchecked sends "1".
    const QString keep = bsSkinCheckRadioBox5->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
    const auto r = makeClient().QuerySmsEx(SmsGatewayAccount::current(), keep);
    // The message and count are shown whenever the reply has them, even when the call failed.
    if (r.reply.hasMessage)
        lblReceiveMessage->setText(r.reply.message);
    if (r.reply.hasCount)
        bsSkinEdit4->setText(r.reply.countText);
    if (!r.ok()) {
        showGatewayFailure(r.failure);
        return;
    }
    // The grid is replaced only on success. Its row count is set first, then each row's three
    // cells are filled, and the table takes ownership of each item.
    bsSkinStringGrid1->setRowCount(static_cast<int>(r.reply.messages.size()));
    for (int i = 0; i < r.reply.messages.size(); ++i) {
        const ReceivedSms& m = r.reply.messages[i];
        bsSkinStringGrid1->setItem(i, 0, new QTableWidgetItem(m.number));
        bsSkinStringGrid1->setItem(i, 1, new QTableWidgetItem(m.time));
        bsSkinStringGrid1->setItem(i, 2, new QTableWidgetItem(m.text));
    }
}
