/*
 * A shift handover dialog: a start date and time and an end date and time bound a window, and 统计
 * fills three tabs from it. It runs spxfmx for the consumption list, hycztj for the recharge list
 * and zhtj for the totals page, in that order. The same click stores HandoverPrintText for the
 * window, and 打印 later puts that text above whichever list tab is current. The end time is set to
 * the clock's current time once, on first show, and the start time starts at 00:00:00.
 */
#include "reports/shift_handover_form.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "app/clock.h"
#include "app/prompt.h"
#include "app/shared_values.h"
#include "reports/handover_reports.h"
#include "reports/report_list_view.h"
#include "reports/shown_list_print_view.h"
#include "reports/totals_page_widget.h"
#include "widgets/form_helpers.h"
#include "widgets/form_placement.h"

namespace {
// A time editor that starts at 00:00:00 and shows seconds, so both bounds of the window are chosen
// to the second.
QTimeEdit* MakeTimeEdit(const char* name, QWidget* parent)
{
    auto* e = new QTimeEdit(QTime(0, 0, 0), parent);
    e->setObjectName(QLatin1String(name));
    e->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return e;
}
}  // namespace

TFrmJBTJ::TFrmJBTJ(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmJBTJ"));
    setWindowTitle(QStringLiteral("交班统计"));
    PrepareModalForm(this);

    bsSkinDateEdit1 = TodayDateEdit("bsSkinDateEdit1", this);
    bsSkinTimeEdit1 = MakeTimeEdit("bsSkinTimeEdit1", this);
    bsSkinDateEdit2 = TodayDateEdit("bsSkinDateEdit2", this);
    bsSkinTimeEdit2 = MakeTimeEdit("bsSkinTimeEdit2", this);
    auto* compute = PlainButton(QStringLiteral("统计"), "bsSkinXFormButton2", this);
    auto* print = PlainButton(QStringLiteral("打印"), "bsSkinXFormButton6", this);
    auto* quit = PlainButton(QStringLiteral("退出"), "bsSkinXFormButton5", this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("从"), this));
    top->addWidget(bsSkinDateEdit1);
    top->addWidget(bsSkinTimeEdit1);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    top->addWidget(bsSkinDateEdit2);
    top->addWidget(bsSkinTimeEdit2);
    top->addSpacing(12);
    top->addWidget(compute);
    top->addWidget(print);
    top->addWidget(quit);
    top->addStretch();

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("bsSkinPageControl1"));
    m_consumptions = new ReportListView(HandoverConsumptionSpec(), "DBGridEh2", this);
    m_consumptions->footerGrid()->hide();  // this list has no footer row
    m_recharges = new ReportListView(HandoverRechargeSpec(), "DBGridEh1", this);
    m_totals = new TotalsPageWidget(this);
    m_tabs->addTab(m_consumptions, QStringLiteral("会员消费信息"));
    m_tabs->addTab(m_recharges, QStringLiteral("会员充值记录"));
    m_tabs->addTab(m_totals, QStringLiteral("综合数据"));

    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addWidget(m_tabs, 1);
    resize(860, 540);

    connect(compute, &QPushButton::clicked, this, &TFrmJBTJ::bsSkinXFormButton2Click);
    connect(print, &QPushButton::clicked, this, &TFrmJBTJ::bsSkinXFormButton6Click);
    connect(quit, &QPushButton::clicked, this, &TFrmJBTJ::bsSkinXFormButton5Click);
}

// FormShow runs only on the first show; m_shown keeps later shows from resetting the end time the
// user may have changed.
void TFrmJBTJ::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// Only the end time moves to now; the start time keeps the 00:00:00 that MakeTimeEdit gave it.
void TFrmJBTJ::FormShow() { bsSkinTimeEdit2->setTime(Now().time()); }

// The window's ends join each date editor with its time editor; TotalsBounds::Window treats the
// end as included.
QDateTime TFrmJBTJ::start() const { return QDateTime(bsSkinDateEdit1->date(), bsSkinTimeEdit1->time()); }
QDateTime TFrmJBTJ::end() const { return QDateTime(bsSkinDateEdit2->date(), bsSkinTimeEdit2->time()); }

// The print text is stored before any query runs. If zhtj fails, it shows its error, but the two
// lists have already been refilled for the new window.
void TFrmJBTJ::bsSkinXFormButton2Click()
{
    m_printText = HandoverPrintText(start(), end());
    spxfmx();
    hycztj();
    zhtj();
}

// Consumptions are filtered on xfxx.xfrq and recharges on hyjf.jfrq, both over the same start and
// end.
void TFrmJBTJ::spxfmx() { m_consumptions->runQuery(HandoverFilter(QStringLiteral("xfxx.xfrq"), start(), end())); }

void TFrmJBTJ::hycztj() { m_recharges->runQuery(HandoverFilter(QStringLiteral("hyjf.jfrq"), start(), end())); }

// When ComputeTotals fails, the totals page keeps its earlier texts and only the error message is
// shown.
void TFrmJBTJ::zhtj()
{
    Totals t;
    QString error;
    if (!ComputeTotals(TotalsBounds::Window(start(), end()), t, &error)) {
        ShowMessage(this, QStringLiteral("错误"), error, PromptIcon::Critical);
        return;
    }
    // The period shows only the two date texts joined by 至, without the times, even though the
    // sums use the full date-time window.
    const QString period = bsSkinDateEdit1->text() + QStringLiteral("至") + bsSkinDateEdit2->text();
    m_totals->setTexts(TotalsToTexts(t, period, OperatorName));
}

// Tab 0 prints the consumptions and tab 1 the recharges, each under m_printText. Before the first
// 统计 that text is still empty. Any other index prints the totals page as it is shown, dated with
// Today().
void TFrmJBTJ::bsSkinXFormButton6Click()
{
    switch (m_tabs->currentIndex()) {
    case 0:
        PreviewTable(ShownListTable(*m_consumptions, QStringLiteral("会 员 消 费 信 息"), m_printText), this);
        break;
    case 1:
        PreviewTable(ShownListTable(*m_recharges, QStringLiteral("会 员 充 值 记 录"), m_printText), this);
        break;
    default:
        PreviewTotalsPage(m_totals->texts(), Today(), this);
        break;
    }
}

// 退出 closes the dialog with reject.
void TFrmJBTJ::bsSkinXFormButton5Click() { reject(); }
