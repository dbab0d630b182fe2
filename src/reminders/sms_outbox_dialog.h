#pragma once
// "发送短信": the SMS outbox, its sending run, received messages and balance.
#include <QVariantList>
#include <QAbstractTableModel>
#include <QDialog>
#include <functional>

#include "reminders/sms_gateway.h"
#include "reminders/sms_outbox.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class SqlListModel;
class QTableView;
class QTableWidget;
class QTabWidget;

// The outbox grid's rows, read before the model is attached. The tick and
// the card, name, number and text cells are edited in place and stored when
// the row is left, on "保存" and before anything else is written; only the
// edited cells are stored (another counter may have changed or sent the row).
class OutboxModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Tick, Id, Hyid, Hyname, Hyphone, Smsnr, Errmsg, Strle, ColumnCount };
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(QList<OutboxRow> rows);
    const QList<OutboxRow>& rows() const { return m_rows; }
    // Stores the row's pending edits; the error text, empty when none. When
    // they cannot be stored, the row shows what the database holds again.
    QString submitRow(int row);
    // Stores every row's pending edits; the first error text.
    QString submitAll();
    // Shows row as the database holds it now, unless it has pending edits.
    void refreshRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    // Whether row has edits not yet stored.
    bool hasEdits(int row) const;
    // Shows row as the database holds it now (as read when it is gone).
    void reloadRow(int row);

    QList<OutboxRow> m_rows;
    QList<OutboxRow> m_loaded;  // as read, the base of each row's edits
};

class TFrmSendSMS : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSendSMS(QWidget* owner = nullptr);

    // Makes the gateway client of a call; tests put one with their server here.
    std::function<SmsGatewayClient()> makeClient;
    bool Running() const { return m_running; }
    OutboxModel* Outbox() const { return m_outbox; }

    QTabWidget* bsSkinPageControl1 = nullptr;
    QTableView* DBGridEh1 = nullptr;
    QLabel* lblFooter = nullptr;
    QLineEdit* bsSkinEdit1 = nullptr;      // 输入手机号码：
    QPlainTextEdit* MemNote = nullptr;
    QPushButton* bsSkinXFormButton7 = nullptr;  // 添加
    QPushButton* bsSkinXFormButton1 = nullptr;  // 添加会员
    QPushButton* bsSkinXFormButton2 = nullptr;  // 修改
    QPushButton* bsSkinXFormButton3 = nullptr;  // 删除
    QPushButton* bsSkinXFormButton8 = nullptr;  // 保存
    QPushButton* bsSkinXFormButton4 = nullptr;  // 发送
    QPushButton* bsSkinXFormButton6 = nullptr;  // 关闭
    QPushButton* bsSkinXFormButton9 = nullptr;  // 查询 (outbox view)
    QRadioButton* bsSkinCheckRadioBox1 = nullptr;  // 所有短信
    QRadioButton* bsSkinCheckRadioBox2 = nullptr;  // 发送成功
    QRadioButton* bsSkinCheckRadioBox3 = nullptr;  // 发送失败
    QRadioButton* bsSkinCheckRadioBox4 = nullptr;  // 等待发送
    QProgressBar* bsSkinGauge1 = nullptr;

    QFrame* bsSkinPanel1 = nullptr;        // member picker
    QLineEdit* bsSkinEdit3 = nullptr;
    QTableView* DBGridEh2 = nullptr;
    QPushButton* bsSkinXFormButton13 = nullptr;  // 查询
    QPushButton* bsSkinXFormButton11 = nullptr;  // 确定
    QPushButton* bsSkinXFormButton12 = nullptr;  // 关闭

    QCheckBox* bsSkinCheckRadioBox5 = nullptr;   // 不保存接收短信
    QPushButton* bsSkinXFormButton14 = nullptr;  // 接收短信
    QLabel* lblReceiveMessage = nullptr;
    QLineEdit* bsSkinEdit4 = nullptr;            // received count
    QTableWidget* bsSkinStringGrid1 = nullptr;

    QPushButton* bsSkinXFormButton5 = nullptr;   // 查询 (balance)
    QLabel* lblBalanceMessage = nullptr;
    QLineEdit* bsSkinEdit5 = nullptr;            // balance

public slots:
    void FormShow();
    void DBGridEh1CellClick(const QModelIndex& index);
    void bsSkinXFormButton7Click();
    void bsSkinXFormButton2Click();
    void bsSkinXFormButton3Click();
    void bsSkinXFormButton8Click();
    void bsSkinXFormButton9Click();
    void bsSkinXFormButton1Click();
    void bsSkinXFormButton13Click();
    void bsSkinXFormButton11Click();
    void bsSkinXFormButton12Click();
    void bsSkinXFormButton4Click();
    void bsSkinXFormButton6Click();
    void bsSkinXFormButton5Click();
    void bsSkinXFormButton14Click();
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    OutboxView chosenView() const;
    void fillOutbox(OutboxView view);
    // A view chosen: its first row current.
    void openOutbox(OutboxView view);
    // Every message read again after a write: the message that was current
    // stays current when listed, else the row at its position (the first row
    // when another view was shown). The scroll place stays.
    void readOutboxAgain();
    // The current outbox row, or -1.
    int currentRow() const;
    // The phone number and text typed for an outbox row, trimmed; false (after
    // saying which is missing) when either is blank.
    bool typedMessage(QString& phone, QString& text);
    // Stores the grid's pending edits before another write; false (after
    // saying why) when they could not be stored.
    bool storeGridEdits();
    void failed(const QString& error);
    void showGatewayFailure(SmsFailure f);
    // Lists the members of sql in the picker, the first one current.
    void showMembers(const QString& sql, const QVariantList& values);

    OutboxModel* m_outbox = nullptr;
    OutboxView m_view = OutboxView::All;  // what the outbox grid shows
    SqlListModel* m_members = nullptr;
    bool m_running = false;
    bool m_closeWanted = false;
};
