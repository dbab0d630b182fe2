/*
 * Runs one grid export: it asks for a file name, clears the way (a file in use, an existing file),
 * and gathers the grid's columns in view order and the footer texts into a GridSheet. It hands the
 * sheet to WriteGridWorkbook with a callback that moves the progress bar, then opens the workbook
 * or reports why it could not be written. The progress window is a parentless frame that this
 * object tracks in m_progressForm; closeProgressForm deletes it after the write and again in the
 * destructor. g_opener lets a test replace how the written file is opened.
 */
#include "widgets/grid_excel_export.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QProgressBar>
#include <QScreen>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include "app/clock.h"
#include "app/file_dialogs.h"
#include "app/prompt.h"

namespace {
// Empty until SetWorkbookOpener installs one, so OpenWorkbook falls back to the desktop's default
// handler.
WorkbookOpener g_opener;

// A false result makes ExportToExcel tell the operator where the file was saved instead of opening
// it.
bool OpenWorkbook(const QString& path)
{
    if (g_opener)
        return g_opener(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

const QString kSuffix = QStringLiteral(".xlsx");

// The file is a workbook of this format whatever name it gets: a name without
// its suffix would open nowhere.
QString WithWorkbookSuffix(const QString& path)
{
    // The comparison ignores case: "Data.XLSX" stays as it is, while "data" becomes "data.xlsx".
    return path.endsWith(kSuffix, Qt::CaseInsensitive) ? path : path + kSuffix;
}
}  // namespace

// Passing an empty function restores the desktop opener, because OpenWorkbook tests g_opener for
// emptiness.
void SetWorkbookOpener(WorkbookOpener opener) { g_opener = std::move(opener); }

TDBGridEhToExcel::TDBGridEhToExcel(QObject* parent) : QObject(parent) { m_showProgress = true; }

TDBGridEhToExcel::~TDBGridEhToExcel() { closeProgressForm(); }

void TDBGridEhToExcel::ShowProgressForm()
{
    // A second call while the window is up does nothing, so there is never more than one progress
    // window.
    if (m_progressForm)
        return;
    // With no grid or no model, the bar's range becomes 0..0.
    const QAbstractItemModel* model = m_grid ? m_grid->model() : nullptr;
    // The frame has no parent, so it is a top-level tool window kept above the others; its
    // lifetime is managed only through m_progressForm and closeProgressForm.
    auto* form = new QFrame(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);
    form->setObjectName(QStringLiteral("ExportProgressForm"));
    form->setFixedSize(300, 30);
    form->setStyleSheet(QStringLiteral("QFrame#ExportProgressForm { background: black; }"
                                       "QFrame#ExportProgressPanel { background: rgb(224,229,233); }"));
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(10);
    form->setFont(font);
    auto* panel = new QFrame(form);
    panel->setObjectName(QStringLiteral("ExportProgressPanel"));
    // The 1 px margins let the form's black background show as a thin border around the light
    // panel.
    auto* outer = new QVBoxLayout(form);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->addWidget(panel);
    m_progressBar = new QProgressBar(panel);
    // The maximum is the model's row count, because the write callback reports the number of rows
    // written so far.
    m_progressBar->setRange(0, model ? model->rowCount() : 0);
    m_progressBar->setValue(0);
    // The panel's caption shows on the bar that fills it.
    m_progressBar->setFormat(QStringLiteral("正在导出Excel，请稍候......"));
    m_progressBar->setAlignment(Qt::AlignCenter);
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(m_progressBar);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        form->move(screen->availableGeometry().center() - QPoint(150, 15));
    m_progressForm = form;
    // The repaint draws the window at once, because the event loop does not run again until the
    // write is over.
    form->show();
    form->repaint();
}

void TDBGridEhToExcel::closeProgressForm()
{
    // Deleting a null pointer does nothing, so this also works when no form was shown; clearing
    // the bar pointer stops the write callback from touching a deleted widget.
    delete m_progressForm;
    m_progressForm = nullptr;
    m_progressBar = nullptr;
}

void TDBGridEhToExcel::ExportToExcel()
{
    QAbstractItemModel* model = m_grid ? m_grid->model() : nullptr;
    // A grid that never held a query has no columns: nothing to export.
    if (!model || model->columnCount() == 0)
        return;
    QWidget* owner = m_grid->window();

    // The file chooser does not ask about overwriting; this method asks itself below, after the
    // in-use check. The proposed name comes from the title and the current time.
    const QString chosen = Dialogs().saveFileOwnQuestion(owner, QString(), ProposedWorkbookName(m_title, Now()) + kSuffix,
                                                         QStringLiteral("Excel文件 (*.xlsx)"));
    // A cancelled chooser returns an empty string, which ends the export here.
    if (chosen.trimmed().isEmpty())
        return;
    // The suffix is added before the checks, so the in-use and overwrite checks look at the file
    // that will actually be written.
    const QString path = WithWorkbookSuffix(chosen);
    // The operator is asked again after each OK until the file is free; Cancel ends the export.
    while (IsFileInUse(path)) {
        if (Prompts().ask(owner, QStringLiteral("注意"), QStringLiteral("目标文件使用中，请退出目标文件后点击确定继续！"),
                          PromptIcon::Warning, PromptButtons::OkCancel, PromptAnswer::Ok) != PromptAnswer::Ok)
            return;
    }
    if (QFile::exists(path)) {
        if (Prompts().ask(owner, QStringLiteral("提示"),
                          QStringLiteral("已存在文件（") + path + QStringLiteral("），是否覆盖？"),
                          PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::No) != PromptAnswer::Yes)
            return;
        // The old file is removed before the write starts, once the operator has agreed to
        // overwrite it.
        QFile::remove(path);
    }

    // Lets the closed chooser and prompts repaint away before the wait cursor and the blocking
    // write.
    QApplication::processEvents();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_showProgress)
        ShowProgressForm();

    // The columns in the order the grid shows them, hidden ones included.
    const QHeaderView* head = m_grid->horizontalHeader();
    GridSheet sheet;
    sheet.title = m_title;
    sheet.rows = model;
    const int columns = model->columnCount();
    // v is the visual position. If the operator dragged model column 2 to the front, v=0 gives
    // logical 2, so the sheet follows what is shown on screen.
    for (int v = 0; v < columns; ++v) {
        const int logical = head->logicalIndex(v);
        sheet.modelColumns << logical;
        sheet.columnTitles << model->headerData(logical, Qt::Horizontal).toString();
        // m_kinds is indexed by model column; a column past its end is written as Auto.
        sheet.kinds << (logical < m_kinds.size() ? m_kinds[logical] : CellKind::Auto);
    }
    if (m_footer && m_footer->model()) {
        const QAbstractItemModel* fm = m_footer->model();
        // Each footer cell is read by the same logical columns, so footer texts line up with the
        // sheet's columns.
        for (int r = 0; r < fm->rowCount(); ++r) {
            QStringList texts;
            for (const int logical : sheet.modelColumns)
                texts << fm->index(r, logical).data().toString();
            sheet.footerRows << texts;
        }
    }

    // The grid stops repainting during the write and starts again right after it.
    m_grid->setUpdatesEnabled(false);
    const WorkbookResult result = WriteGridWorkbook(path, sheet, [this](int written) {
        // m_progressBar is null when progress is turned off or the window was not shown, so then
        // the callback does nothing.
        if (m_progressBar) {
            m_progressBar->setValue(written);
            m_progressBar->repaint();
        }
    });
    m_grid->setUpdatesEnabled(true);
    closeProgressForm();
    QApplication::restoreOverrideCursor();

    // The progress window and wait cursor are already gone here, so these messages are not covered
    // by them.
    switch (result.outcome) {
    case WorkbookResult::Written:
        if (!OpenWorkbook(path))
            ShowMessage(owner, QStringLiteral("提示"),
                        QStringLiteral("Excel文件已保存到：") + QDir::toNativeSeparators(path) +
                            QStringLiteral("\n没有找到能打开它的程序，请用表格软件打开该文件。"),
                        PromptIcon::Information);
        break;
    case WorkbookResult::NotCreated:
        ShowMessage(owner, QStringLiteral("错误"),
                    QStringLiteral("创建Excel对象失败，请检查你的系统是否正确安装了Excel软件！"), PromptIcon::Critical);
        break;
    case WorkbookResult::Failed:
        ShowMessage(owner, QStringLiteral("错误"), result.error, PromptIcon::Critical);
        break;
    }
}
