#pragma once
// The receipt report holder "报表预览": holds the receipt report, prints it
// unseen for the checkout, and shows it in a preview for a reprint.
#include <QDialog>

#include "consumption/receipt_report.h"

class QPrinter;
class QPrintPreviewWidget;
class QToolButton;
class QWidget;

class Tfpreview : public QDialog {
    Q_OBJECT
public:
    explicit Tfpreview(QWidget* owner = nullptr);
    ~Tfpreview() override;

    ReceiptReport frrk102;
    QPrintPreviewWidget* frPreview1 = nullptr;
    QWidget* Panel1 = nullptr;
    QToolButton* frSpeedButton1 = nullptr;   // 页面大小
    QToolButton* frSpeedButton2 = nullptr;   // 实际大小
    QToolButton* frSpeedButton3 = nullptr;   // 全屏
    QToolButton* frSpeedButton4 = nullptr;   // 首页
    QToolButton* frSpeedButton5 = nullptr;   // 上一页
    QToolButton* frSpeedButton6 = nullptr;   // 下一页
    QToolButton* frSpeedButton7 = nullptr;   // 末页
    QToolButton* frSpeedButton8 = nullptr;   // 打开报表 (not available)
    QToolButton* frSpeedButton9 = nullptr;   // 保存报表 (PDF)
    QToolButton* frSpeedButton10 = nullptr;  // 打印
    QToolButton* frSpeedButton11 = nullptr;  // 关闭
    QToolButton* frSpeedButton12 = nullptr;  // 打印设置

    // Replaces the text of the memo "memo1".
    void SetMemoText(const QString& text) { frrk102.setMemoText(text); }
    // Prints one copy of the report without any dialog: on printer, or on the
    // system's default printer when none is given. False when there is no
    // printer or the job did not go out; failure then says where and why (as
    // the printer message's details).
    bool PrintReport(QPrinter* printer = nullptr, QString* failure = nullptr);
    // Writes the report as a PDF file (saving a report, and tests). False when
    // the file cannot be written; failure then says which and why.
    bool SaveReportPdf(const QString& path, QString* failure = nullptr);
    // Shows the report modally, maximised, at 100 %. savedNote (what was
    // stored before the report was shown) goes under the details of a print
    // or save from it that fails.
    int ShowReport(const QString& savedNote = QString());

public slots:
    void FormActivate();
    void SaveClick();
    void PrintClick();
    void PageSetupClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void paintPages(QPrinter* printer);
    QPrinter* m_previewPrinter = nullptr;
    QString m_savedNote;
};

// The holder made once for the whole run (fpreview); also registers it as the
// printer of the checkout's report receipts.
Tfpreview* EnsureReceiptPreview();
