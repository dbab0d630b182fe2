#pragma once
// The consumption window "会员消费": the start page after login. One member at a
// time: lookup by card or name, the member panel, card state, history with the
// goods of the chosen consumption, the remark, and every operation on the
// member's consumptions.
#include "widgets/tmain_page.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class SqlListModel;
class QTableView;
class QMenu;
class QFrame;

class TFrmHYXF : public Tmain {
    Q_OBJECT
public:
    TFrmHYXF(QWidget* owner, QWidget* host);

    // The member shown keeps these until the next successful lookup.
    QString CurrentCardType;
    QString CurrentMemberPoints;

    // Card number shown, trimmed (empty: no member).
    QString ShownCardNo() const;
    // A member panel value by its column (hykh, hyxm, klxmc, kmc, ...; "kzt" the
    // card state, "xfcs" the consumption count, "balance").
    QLabel* PanelValue(const QString& column) const;
    // The unusable-card notice when it is on screen.
    QWidget* Toast() const;

public slots:
    void CxHuiyuanXinXi(const QString& cardNo = {});
    void bsSkinEdit1KeyDown();  // Enter in the search field
    void Button2Click();        // 查询
    void Button3Click();        // 浏览: the member list
    void Button1Click();        // 添加会员
    void Button4Click();        // 清除会员信息
    void Button7Click();        // 增加消费
    void N3Click();             // 修改消费
    void N1Click();             // 删除当前消费
    void Button8Click();        // 兑换商品
    void Button9Click();        // 查看备注 / 查看消费
    void SaveRemarkClick();     // 保  存
    void BackClick();           // 返  回
    void MemberStatisticsClick();  // 会员查询
    void DBGridEh2CellClick();
    void MemberListOkClick();   // 确定(&O)
    void MemberListCloseClick();  // 关闭(&C)

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildUi();
    void clearMember();
    void loadHistory();
    // The shown member's history read again (after a save, a refusal, a row
    // said gone): the operator's consumption stays current, the scroll place too.
    void reloadHistory();
    // Reads the member of card again after an action found a row gone or a
    // dialog closed unsaved. Deleted at another counter: the page shows no
    // member any more (as "清除会员信息" leaves it) and true is returned.
    bool clearIfMemberGone(const QString& card);
    void clearGoods();
    void showToast(const QString& text);
    void showHistoryView();
    // The consumption number of the history grid's current row (empty: none).
    QString currentConsumptionId() const;
    void openMemberList();
    bool memberGuard(const char* right, const QString& noMember, const QString& unusable);

    QLineEdit* bsSkinEdit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Button8 = nullptr;
    QPushButton* Button9 = nullptr;
    QLabel* balanceCaption = nullptr;
    QStackedWidget* upperStack = nullptr;
    QWidget* memberPanel = nullptr;
    QWidget* bsSkinPanel6 = nullptr;
    QTableView* DBGridEh1 = nullptr;
    SqlListModel* memberListModel = nullptr;
    QStackedWidget* lowerStack = nullptr;
    QWidget* historyView = nullptr;
    QWidget* remarkView = nullptr;
    QTableView* DBGridEh2 = nullptr;
    QStandardItemModel* historyItems = nullptr;  // made by the grid helper, replaced by historyModel
    SqlListModel* historyModel = nullptr;
    QStandardItemModel* historyFooter = nullptr;
    QTableView* DBGridEh3 = nullptr;
    QStandardItemModel* goodsModel = nullptr;
    QStandardItemModel* goodsFooter = nullptr;
    QPlainTextEdit* bsSkinMemo1 = nullptr;
    QString m_loadedRemark;  // the member's remark as read at the lookup (or last saved)
    QMenu* PopupMenu1 = nullptr;
    QFrame* MSNPopUp1 = nullptr;
};
