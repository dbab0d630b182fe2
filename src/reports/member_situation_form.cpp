/*
 * Builds the member situation dialog: a table tab lists members filtered by card type, card name,
 * card number and joining date, and a chart tab counts members by one chosen attribute. The simple
 * query turns the widgets into a MemberSituationInput and its KeptFilter. The advanced query gets
 * its filter from a modal dialog instead, and both end in the same list, which printing reads.
 * FormShow fills the card-name combo on the first show, and the chart handler rebuilds its series
 * and axes from MemberCounts on every click.
 */
#include "reports/member_situation_form.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableView>
#include <QValueAxis>
#include <QVBoxLayout>

#include "app/shared_values.h"
#include "data/data_module.h"
#include "reports/date_range_widget.h"
#include "reports/member_situation_query_dialog.h"
#include "reports/member_situation_reports.h"
#include "reports/report_list_view.h"
#include "widgets/form_helpers.h"
#include "widgets/form_placement.h"

TFrmHYQKTJ::TFrmHYQKTJ(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmHYQKTJ"));
    setWindowTitle(QStringLiteral("会员情况统计"));
    PrepareModalForm(this);

    // Table tab.
    auto* table = new QWidget(this);
    bsSkinComboBox1 = new QComboBox(table);
    bsSkinComboBox1->setObjectName(QStringLiteral("bsSkinComboBox1"));
    bsSkinComboBox1->addItems({QStringLiteral("所有类型"), QStringLiteral("折扣卡"), QStringLiteral("储值卡"),
                               QStringLiteral("计次卡")});
    bsSkinComboBox2 = new QComboBox(table);
    bsSkinComboBox2->setObjectName(QStringLiteral("bsSkinComboBox2"));
    bsSkinComboBox2->addItem(QStringLiteral("所有名称"));
    bsSkinComboBox2->setMinimumWidth(110);
    Edit3 = new QLineEdit(table);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setMaximumWidth(160);
    m_dates = new DateRangeBar(table);
    auto* query = PlainButton(QStringLiteral("查询"), "bsSkinXFormButton1", table);
    auto* advanced = PlainButton(QStringLiteral("高级查询"), "bsSkinXFormButton2", table);
    auto* print = PlainButton(QStringLiteral("打印"), "bsSkinXFormButton3", table);
    auto* quit = PlainButton(QStringLiteral("退出"), "bsSkinXFormButton4", table);
    m_list = new ReportListView(MemberSituationSpec(), "DBGridEh1", table);

    auto* row1 = new QHBoxLayout;
    row1->addWidget(new QLabel(QStringLiteral("会员卡类型："), table));
    row1->addWidget(bsSkinComboBox1);
    row1->addWidget(new QLabel(QStringLiteral("会员卡名称："), table));
    row1->addWidget(bsSkinComboBox2);
    row1->addWidget(new QLabel(QStringLiteral("会员卡号："), table));
    row1->addWidget(Edit3);
    row1->addStretch();
    auto* row2 = new QHBoxLayout;
    row2->addWidget(new QLabel(QStringLiteral("加入时间："), table));
    row2->addWidget(m_dates);
    for (QPushButton* b : {query, advanced, print, quit})
        row2->addWidget(b);
    row2->addStretch();
    auto* tableLayout = new QVBoxLayout(table);
    tableLayout->addLayout(row1);
    tableLayout->addLayout(row2);
    tableLayout->addWidget(m_list, 1);

    // Chart tab.
    auto* chartTab = new QWidget(this);
    bsSkinComboBox3 = new QComboBox(chartTab);
    bsSkinComboBox3->setObjectName(QStringLiteral("bsSkinComboBox3"));
    bsSkinComboBox3->addItems(MemberChartChoices());
    // Nothing is selected at first, so 统计 does nothing until a choice is picked, because the
    // handler returns on empty text.
    bsSkinComboBox3->setCurrentIndex(-1);
    bsSkinComboBox3->setMinimumWidth(130);
    auto* count = PlainButton(QStringLiteral("统计"), "bsSkinXFormButton6", chartTab);
    auto* quit2 = PlainButton(QStringLiteral("退出"), "bsSkinXFormButton5", chartTab);
    DBChart1 = new QChartView(chartTab);
    DBChart1->setObjectName(QStringLiteral("DBChart1"));
    DBChart1->setRenderHint(QPainter::Antialiasing);
    // Every bar set is nameless, so a legend would only show empty entries.
    DBChart1->chart()->legend()->hide();
    auto* chartRow = new QHBoxLayout;
    chartRow->addWidget(new QLabel(QStringLiteral("按图表显示会员情况      显示内容："), chartTab));
    chartRow->addWidget(bsSkinComboBox3);
    chartRow->addWidget(count);
    chartRow->addWidget(quit2);
    chartRow->addStretch();
    auto* chartLayout = new QVBoxLayout(chartTab);
    chartLayout->addLayout(chartRow);
    chartLayout->addWidget(DBChart1, 1);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("bsSkinPageControl1"));
    m_tabs->addTab(table, QStringLiteral(" 表格显示 "));
    m_tabs->addTab(chartTab, QStringLiteral(" 图表显示 "));
    auto* root = new QVBoxLayout(this);
    root->addWidget(m_tabs);
    resize(1000, 600);

    connect(query, &QPushButton::clicked, this, &TFrmHYQKTJ::CXhyxx);
    // A date shortcut reruns the simple query and replaces any advanced result.
    connect(m_dates, &DateRangeBar::shortcutChosen, this, &TFrmHYQKTJ::CXhyxx);
    connect(advanced, &QPushButton::clicked, this, &TFrmHYQKTJ::bsSkinXFormButton2Click);
    connect(print, &QPushButton::clicked, this, &TFrmHYQKTJ::bsSkinXFormButton3Click);
    connect(count, &QPushButton::clicked, this, &TFrmHYQKTJ::bsSkinXFormButton6Click);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(quit2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmHYQKTJ::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // FormShow appends the card names, so it runs on the first show only.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmHYQKTJ::FormShow()
{
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT kmc FROM zkk"), {}, q);
    // Trimmed names follow "所有名称", which setCurrentIndex(0) keeps selected.
    while (q.next())
        bsSkinComboBox2->addItem(q.value(0).toString().trimmed());
    bsSkinComboBox2->setCurrentIndex(0);
}

void TFrmHYQKTJ::CXhyxx()
{
    MemberSituationInput in;
    in.cardType = bsSkinComboBox1->currentText();
    in.cardTypeIndex = bsSkinComboBox1->currentIndex();
    in.level = bsSkinComboBox2->currentText();
    in.levelIndex = bsSkinComboBox2->currentIndex();
    in.cardNo = Edit3->text();
    in.from = m_dates->from();
    in.to = m_dates->to();
    m_list->runQuery(MemberSituationFilter(in));
}

void TFrmHYQKTJ::bsSkinXFormButton2Click()
{
    // Cleared before the dialog runs, so a true value left from an earlier use cannot let this
    // filter through.
    ResultFlag = false;
    KeptFilter filter;
    // The dialog gets the address of the local filter; the filter is read after exec returns.
    TFrmHYQKTJ_GJCX dialog(&filter, this);
    dialog.exec();
    // If the dialog was cancelled or gave no conditions, the list keeps its current rows.
    if (!ResultFlag || filter.conds.isEmpty())
        return;
    // Title-click sorting stays as it was: on only after a simple query.
    const bool sortable = m_list->grid()->isSortingEnabled();
    m_list->runQuery(filter);
    m_list->setSortable(sortable);
}

void TFrmHYQKTJ::bsSkinXFormButton3Click()
{
    // Prints with the header kept by whichever query, simple or advanced, filled the list last.
    m_list->print(QStringLiteral("会员情况统计表"), m_list->filter().headerText);
}

void TFrmHYQKTJ::bsSkinXFormButton6Click()
{
    // Trimmed, so a blank entry counts as no choice.
    const QString choice = bsSkinComboBox3->currentText().trimmed();
    if (choice.isEmpty())
        return;
    // Pairs of label and count, one per bar, in the order returned.
    const auto counts = MemberCounts(choice);
    QChart* chart = DBChart1->chart();
    // removeAllSeries also deletes the old series.
    chart->removeAllSeries();
    // removeAxis hands the axis back to the caller: without the delete every
    // redraw would keep the old axes alive.
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }

    // One colour per bar without one set per bar: bar i holds its count in
    // set i mod k and nothing in the others.
    static const QColor palette[] = {QColor(0xE5, 0x39, 0x35), QColor(0x1E, 0x88, 0xE5), QColor(0x43, 0xA0, 0x47),
                                     QColor(0xFB, 0x8C, 0x00), QColor(0x8E, 0x24, 0xAA), QColor(0x00, 0xAC, 0xC1),
                                     QColor(0xFD, 0xD8, 0x35), QColor(0x6D, 0x4C, 0x41)};
    constexpr int k = int(std::size(palette));
    auto* series = new QStackedBarSeries;
    QList<QBarSet*> sets;
    // There are never more sets than bars: three bars make three sets, and twelve bars make eight.
    for (int s = 0; s < std::min<int>(k, counts.size()); ++s) {
        auto* set = new QBarSet(QString());
        set->setColor(palette[s]);
        set->setLabelColor(Qt::black);
        sets << set;
    }
    QStringList labels;
    qint64 highest = 0;
    for (int i = 0; i < counts.size(); ++i) {
        // The axis drops an empty category: the bar of missing values gets a blank.
        labels << (counts[i].first.isEmpty() ? QStringLiteral(" ") : counts[i].first);
        highest = std::max(highest, counts[i].second);
        for (int s = 0; s < sets.size(); ++s)
            *sets[s] << (s == i % k ? double(counts[i].second) : 0.0);
    }
    for (QBarSet* set : sets)
        series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    auto* y = new QValueAxis;
    // Whole-number ticks with room above the highest bar for its label.
    const qint64 step = std::max<qint64>(1, (highest + 4) / 5);
    y->setLabelFormat(QStringLiteral("%d"));
    // (highest / step + 1) * step is the next multiple of step strictly above highest, for example
    // 18 for a highest of 15.
    y->setRange(0, double((highest / step + 1) * step));
    y->setTickType(QValueAxis::TicksDynamic);
    // Anchoring at 0 keeps the ticks on multiples of step.
    y->setTickAnchor(0);
    y->setTickInterval(double(step));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    // With the default font a vertical CJK title is measured too wide and elided.
    QFont titleFont = y->titleFont();
    // The fallback families are tried in order when the first is not installed.
    titleFont.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("SimSun"), QStringLiteral("宋体")});
    y->setTitleFont(titleFont);
    // The chosen text titles both the axis and the chart.
    y->setTitleText(choice);
    chart->setTitle(choice);
}
