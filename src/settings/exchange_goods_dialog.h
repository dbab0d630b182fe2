#pragma once
// Exchange goods: adds one (no code given) or modifies the row with the code
// given, whose name stays as it is. ResultFlag is true after a save.
#include <QDialog>

class QLineEdit;
class QPushButton;

class TFrmDHSPSZ : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDHSPSZ(QWidget* owner = nullptr, const QString& originalId = {});

    bool IsModify() const { return m_modify; }

    QLineEdit* Edit1 = nullptr;  // 商品编号
    QLineEdit* Edit2 = nullptr;  // 商品名称
    QLineEdit* Edit3 = nullptr;  // 库存数量
    QLineEdit* Edit4 = nullptr;  // 兑换积分
    QPushButton* bsSkinXFormButton1 = nullptr;  // 保存(F5)
    QPushButton* bsSkinXFormButton2 = nullptr;  // 关闭(F4)

public slots:
    void Action1Execute();  // close
    void Action2Execute();  // add save
    void Action3Execute();  // modify save

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void save();
    bool m_modify = false;
    QString m_originalId;
};
