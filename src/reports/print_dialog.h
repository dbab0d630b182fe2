#pragma once
#include <QDialog>

#include "widgets/table_printer.h"

class QListWidget;
class QSqlQueryModel;
class QTableView;

// "打印窗体": chooses the printed columns of a report list and previews the
// table. What to print comes from the shared print values.
class TFrmDYCT : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDYCT(QWidget* parent = nullptr);

    // The caller's column offer: printed captions in order, then the rest.
    void SetColumns(const QStringList& printed, const QStringList& available);
    QStringList PrintedCaptions() const;
    QStringList AvailableCaptions() const;
    // The table as the preview prints it (grid columns, widths and rows).
    PrintedTable PreparedTable() const;

public slots:
    void FormShow();
    void inilistbox();
    void bsSkinSpeedButton1Click();  // <
    void bsSkinSpeedButton2Click();  // >
    void bsSkinSpeedButton3Click();  // 预览
    void bsSkinSpeedButton4Click();  // 退出

protected:
    void showEvent(QShowEvent* e) override;

private:
    static void move(QListWidget* from, QListWidget* to);

    QListWidget* bsSkinCheckListBox1;
    QListWidget* bsSkinCheckListBox2;
    QTableView* DBGridEh3;
    QSqlQueryModel* ADOQuery1;
    bool m_shown = false;
};
