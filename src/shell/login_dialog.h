#pragma once
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// Operator login. Closing it without a successful login ends the program.
class TFormLogin : public QDialog {
    Q_OBJECT
public:
    explicit TFormLogin(QWidget* parent = nullptr);
    bool LoginOk() const { return m_loginOk; }

public slots:
    void bsSkinXFormButton1Click();  // 登录
    void bsSkinXFormButton2Click();  // 取消

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FormShow();
    QComboBox* bsSkinComboBox1;
    QLineEdit* bsSkinPasswordEdit1;
    bool m_loginOk = false;
    bool m_shown = false;
};

// Ends the program's event loops (closing the login without a login ends the
// program); counted so tests can see it.
void TerminateApplication();
inline int TerminationRequests = 0;
inline bool TerminateForReal = true;  // tests only count the requests
