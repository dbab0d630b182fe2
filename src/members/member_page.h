#pragma once
#include "widgets/tmain_page.h"

class QShowEvent;
class TFrmHYGL_XG;

// Member page: a narrow column with the button "会员管理" and, on the right,
// the host (MemberHostPanel) of the member list.
class TFrmHYGL : public Tmain {
    Q_OBJECT
public:
    TFrmHYGL(QWidget* owner, QWidget* host);
    ~TFrmHYGL() override;

    // The member list embedded now, or nullptr before the first showing.
    TFrmHYGL_XG* MemberList() const;

public slots:
    // Replaces the member list with a fresh, empty one.
    void bsSkinXFormButton1Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormCreate();
    void FormShow();

    QWidget* m_panel = nullptr;
    bool m_shown = false;
};
