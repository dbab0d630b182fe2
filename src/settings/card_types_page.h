#pragma once
#include "widgets/tmain_page.h"

class QPushButton;
class QShowEvent;
class QTableView;
class QueryGridModel;

// Card levels (zkk) and stored-value tiers (czk): the settings hub's default
// page. Every button checks the right hyksz first.
class TFrmHYKSZ : public Tmain {
    Q_OBJECT
public:
    TFrmHYKSZ(QWidget* owner, QWidget* host);

    QTableView* DBGridEh1 = nullptr;  // levels
    QTableView* DBGridEh2 = nullptr;  // tiers
    QueryGridModel* ADOQuery1 = nullptr;
    QueryGridModel* ADOQuery2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;

public slots:
    void Button1Click();  // add level
    void Button2Click();  // modify level
    void Button3Click();  // delete level
    void Button4Click();  // add tier
    void Button5Click();  // modify tier
    void Button6Click();  // delete tier

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    void loadLevels();
    void loadTiers();
    bool m_shown = false;
};
