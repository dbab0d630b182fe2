#pragma once
#include <QVariant>
#include <QVariantList>

#include "settings/points_settings.h"
#include "widgets/tmain_page.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QSpinBox;
class QTableView;
class QueryGridModel;
class SqlListModel;

// "积分设置": the default points rule, the threshold, the points switches,
// the referrer bonus and the special goods.
class TFrmJFSZ : public Tmain {
    Q_OBJECT
public:
    TFrmJFSZ(QWidget* owner, QWidget* host);

    QLineEdit* Edit1 = nullptr;  // default rule
    QLineEdit* Edit2 = nullptr;  // threshold
    QCheckBox* bsSkinCheckRadioBox1 = nullptr;  // 启用商品消费积分
    QComboBox* bsSkinComboBox1 = nullptr;       // 会员储值卡积分
    QCheckBox* bsSkinCheckRadioBox2 = nullptr;  // 启用给介绍人加积分
    QSpinBox* bsSkinSpinEdit2 = nullptr;        // 每介绍一人加
    QPushButton* bsSkinXFormButton4 = nullptr;  // 更多...
    QPushButton* Button2 = nullptr;             // 保存(&S)
    QLineEdit* Edit3 = nullptr;                 // goods search
    QTableView* DBGridEh1 = nullptr;            // all goods
    SqlListModel* ADOQuery1 = nullptr;
    QLineEdit* Edit4 = nullptr;                 // points per piece
    QPushButton* Button1 = nullptr;             // 添加(&A)
    QTableView* DBGridEh3 = nullptr;            // special goods
    QueryGridModel* ADOQuery2 = nullptr;
    QPushButton* bsSkinXFormButton8 = nullptr;  // 修改
    QPushButton* bsSkinXFormButton9 = nullptr;  // 删除
    QGroupBox* bsSkinGroupBox1 = nullptr;       // 修改积分
    QLabel* GoodsNameLabel = nullptr;
    QLineEdit* DBEdit1 = nullptr;               // the row's jf
    QPushButton* bsSkinXFormButton2 = nullptr;  // 保存
    QPushButton* bsSkinXFormButton3 = nullptr;  // 取消
    QPushButton* Button3 = nullptr;             // 退出(&C)

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void bsSkinXFormButton2Click();
    void bsSkinXFormButton3Click();
    void bsSkinXFormButton4Click();
    void bsSkinXFormButton8Click();
    void bsSkinXFormButton9Click();
    void bsSkinCheckRadioBox1Click();
    void bsSkinCheckRadioBox2Click();
    void Edit3Change(const QString& text);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void inidata();
    PointsPageSave pageValues() const;
    void loadSpecialGoods();
    PointsPageState m_loaded;       // what the last load read
    PointsPageSave m_shownValues;   // the page as that load showed it
    qint64 m_editedRowId = -1;
    QString m_editedSpid;
    QVariant m_loadedPoints;  // the points the modify box showed, as stored when it opened
    bool m_editedGone = false;  // the row was gone when the box opened
    bool m_shown = false;
};
