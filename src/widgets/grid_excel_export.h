#pragma once
// Exports a grid (its columns in the order shown, its rows as sorted, its
// footer rows) into an .xlsx workbook the operator names (the name always ends
// in ".xlsx"), then opens the workbook with the desktop's default application,
// or says where it lies when no application opens it.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "data/grid_workbook.h"

class QProgressBar;
#include <QTableView>
class QWidget;

class TDBGridEhToExcel : public QObject {
    Q_OBJECT
public:
    explicit TDBGridEhToExcel(QObject* parent = nullptr);
    ~TDBGridEhToExcel() override;

    void SetDBGridEh(QTableView* grid) { m_grid = grid; }
    // The grid's footer strip: each of its rows becomes a footer row.
    void SetFooterGrid(QTableView* footer) { m_footer = footer; }
    // How each model column is written (by the model's column number).
    void SetColumnKinds(const QList<CellKind>& kinds) { m_kinds = kinds; }
    void SetShowProgress(bool on) { m_showProgress = on; }
    void SetTitleName(const QString& title) { m_title = title; }
    QTableView* DBGridEh() const { return m_grid; }
    bool ShowProgress() const { return m_showProgress; }
    QString TitleName() const { return m_title; }

    void ExportToExcel();
    static bool IsFileInUse(const QString& fileName) { return ::IsFileInUse(fileName); }
    void ShowProgressForm();
    // The progress window while an export runs, else null.
    QWidget* ProgressForm() const { return m_progressForm; }

private:
    void closeProgressForm();

    QPointer<QTableView> m_grid;
    QPointer<QTableView> m_footer;
    QList<CellKind> m_kinds;
    bool m_showProgress = true;
    QString m_title;
    QWidget* m_progressForm = nullptr;
    QProgressBar* m_progressBar = nullptr;
};

// Opens a written workbook; the real one asks the desktop. False when nothing
// could open it. Tests install a recorder (nullptr restores the real one).
using WorkbookOpener = std::function<bool(const QString& path)>;
void SetWorkbookOpener(WorkbookOpener opener);
