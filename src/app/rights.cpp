/*
 * Holds the fixed table of right keys and their captions. Decides whether the operator holds a
 * right by reading the "key=value" lines in OperatorRights. CheckRight adds the refusal message.
 */
#include "app/rights.h"

#include "app/prompt.h"
#include "app/shared_values.h"

const std::array<RightKey, 36> RightKeys = {{
    {"zjxf", "增加消费"},       {"xgxf", "修改消费"},       {"scxf", "删除消费"},
    {"dhsp", "兑换商品"},       {"hycx", "会员查询"},       {"zjhy", "增加会员信息"},
    {"xghy", "修改会员信息"},   {"schy", "删除会员"},       {"hykgs", "会员卡挂失"},
    {"hykqxgs", "会员卡取消挂失"}, {"hyzz", "会员换卡"},    {"hykzx", "会员转账"},
    {"zjtx", "增加提醒内容"},   {"xgtx", "修改提醒内容"},   {"sctx", "删除提醒内容"},
    {"txcx", "短信发送"},       {"hyqktj", "会员情况统计"}, {"hyxfbb", "会员消费报表"},
    {"hycztj", "会员充值统计"}, {"hymxcx", "库存商品查询"}, {"tjtb", "综合统计"},
    {"hyksz", "会员卡设置"},    {"spsz", "商品设置"},       {"czysz", "操作员设置"},
    {"qtsz", "其他设置"},       {"sjbfhf", "数据备份/恢复"}, {"jfsz", "积分设置"},
    {"dhsptj", "兑换商品统计"}, {"ckrz", "查看日志"},       {"qkrz", "修改会员积分"},
    {"sptjb", "商品库存统计"},  {"spjhtj", "商品进货统计"}, {"spxftj", "消费商品统计"},
    {"ecxf", "会员消费跟踪"},   {"ygsz", "员工设置"},       {"ygtctj", "员工提成统计"},
}};

QStringList RightKeyList()
{
    QStringList keys;
    // The keys keep the table's order, so index i of the list matches RightKeys[i].
    for (const RightKey& k : RightKeys)
        keys << QLatin1String(k.key);
    return keys;
}

// Only an exact "0" refuses. A key missing from OperatorRights reads as empty and is granted, as
// is "1", or " 0" with a space.
bool HasRight(const QString& key) { return ListValue(OperatorRights, key) != QLatin1String("0"); }

bool CheckRight(const QString& key, QWidget* parent)
{
    if (HasRight(key))
        return true;
    ShowMessage(parent, QStringLiteral("提示"), QStringLiteral("对不起，您没有该权限！"), PromptIcon::Information);
    return false;
}
