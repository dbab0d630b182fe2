#pragma once
// "员工设置": the staff list with add, modify (also a double-click) and delete.
#include "widgets/tmain_page.h"

class QPushButton;
class QueryGridModel;
class QTableView;

class TFrmYGSZ : public Tmain {
    Q_OBJECT
public:
    TFrmYGSZ(QWidget* owner, QWidget* host);

    QTableView* DBGridEh3 = nullptr;
    QPushButton* bsSkinXFormButton7 = nullptr;  // 添加
    QPushButton* bsSkinXFormButton8 = nullptr;  // 修改
    QPushButton* bsSkinXFormButton9 = nullptr;  // 删除

    int RowCount() const;
    void SelectRow(int row);

public slots:
    void Inidate();
    void bsSkinXFormButton7Click();
    void bsSkinXFormButton8Click();
    void bsSkinXFormButton9Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QueryGridModel* ADOQuery1 = nullptr;
    bool m_shown = false;
};
