#pragma once
// "员工设置" dialog: adds a staff member, or modifies the one whose number the
// page gives (it modifies by a direct update and has no bound fields).
// ResultFlag is true after a save.
#include "settings/staff_store.h"
#include "widgets/catalogue_dialog.h"

class QLabel;

class TFrmYGSZ_TJ : public CatalogueDialog {
    Q_OBJECT
public:
    explicit TFrmYGSZ_TJ(QWidget* owner = nullptr);

    // Modify mode: the staff member numbered id, listed by the page as
    // listedName (what a failure names when the row is gone). The page then
    // runs the dialog with RunCatalogueModify, which fills the fields from
    // the row as stored (the button and F5 run the modify save).
    void LoadStaff(qint64 id, const QString& listedName);

    QLineEdit* Edit1 = nullptr;   // 员工姓名
    QLineEdit* Edit2 = nullptr;   // 所任职务
    QLineEdit* Edit41 = nullptr;  // 联系电话
    QLineEdit* Edit6 = nullptr;   // 联系地址
    QLineEdit* Edit7 = nullptr;   // 备注
    QLabel* bsSkinStdLabel1 = nullptr;  // the number, hidden

public slots:
    void Action2Execute() override;  // add save
    void Action3Execute() override;  // modify save

protected:
    void LoadRow() override;

private:
    StaffEdit m_loaded;  // modify: the row as read when the dialog opened
};
