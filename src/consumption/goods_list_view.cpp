#include "consumption/goods_list_view.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>

#include "data/formats.h"

QVariant GoodsQueryModel::data(const QModelIndex& index, int role) const
{
    const QVariant v = QSqlQueryModel::data(index, role);
    if (role != Qt::DisplayRole || v.isNull())
        return v;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return FormatNumber(v.toDouble());
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed();
    return v;
}

void ShowGoodsQuery(QTableView* view, GoodsQueryModel* model, QSqlQuery&& q)
{
    static const QList<QPair<QString, QString>> shown = {
        {QStringLiteral("id"), QStringLiteral("编号")},   {QStringLiteral("spmc"), QStringLiteral("商品名称")},
        {QStringLiteral("dw"), QStringLiteral("单位")},   {QStringLiteral("dj"), QStringLiteral("单价")},
        {QStringLiteral("sl"), QStringLiteral("库存数量")}, {QStringLiteral("dzl"), QStringLiteral("最低折扣")}};
    model->setQuery(std::move(q));
    if (view->model() != model)
        view->setModel(model);
    const QSqlRecord rec = model->record();
    for (int c = 0; c < rec.count(); ++c) {
        int at = -1;
        for (int i = 0; i < shown.size(); ++i)
            if (rec.fieldName(c).compare(shown.at(i).first, Qt::CaseInsensitive) == 0)
                at = i;
        view->setColumnHidden(c, at < 0);
        if (at >= 0)
            model->setHeaderData(c, Qt::Horizontal, shown.at(at).second);
    }
    if (model->rowCount() > 0)
        view->selectRow(0);
}

QString CurrentGoodsId(QTableView* view)
{
    auto* model = qobject_cast<QSqlQueryModel*>(view->model());
    const QModelIndex idx = view->currentIndex();
    if (!model || !idx.isValid())
        return {};
    return model->record(idx.row()).value(QStringLiteral("id")).toString().trimmed();
}
