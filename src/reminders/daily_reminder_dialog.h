#pragma once
// "每日提醒": the reminders due today, with the switch that decides whether
// the list opens at start-up.
#include <QDialog>

class QCheckBox;
class SqlListModel;
class QTableView;

class TFrmMRTX : public QDialog {
    Q_OBJECT
public:
    explicit TFrmMRTX(QWidget* owner = nullptr);
    ~TFrmMRTX() override;

    QTableView* DBGridEh1 = nullptr;
    QCheckBox* bsSkinCheckRadioBox8 = nullptr;  // 每次运行显示
    // False when the due list could not be read: the window then has nothing
    // true to show, and its opener says so (or, at start-up, stays silent).
    bool Listed() const { return m_listed; }

public slots:
    // Stores the switch; only an operator's click gets here.
    void bsSkinCheckRadioBox8Click(bool checked);
    void Action2Execute();  // close

private:
    SqlListModel* m_model = nullptr;
    bool m_listed = false;
};
