/*
 * Builds the member list's SQL and filters, and deletes a member together with its dependent rows.
 * Search text becomes a MemberQuery, a condition plus its bound values, which MemberListSql
 * appends to a fixed SELECT over MemberListColumns. DeleteMember and MemberExists work on the data
 * module directly, and DeleteMember runs inside one Transaction.
 */
#include "members/member_store.h"

#include "data/data_module.h"
#include "data/row_write.h"

namespace {

// A null module falls back to the shared DataModule5, so a caller may pass a different module.
TDataModule5* Dm(TDataModule5* dm) { return dm ? dm : DataModule5; }

}  // namespace

MemberQuery AllMembersQuery() { return {}; }

MemberQuery MemberCardQuery(const QString& cardNo)
{
    return {QStringLiteral("hykh = ?"), {cardNo}};
}

MemberQuery MemberSearchQuery(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return AllMembersQuery();
    // The digit test picks the column: "1380" becomes a prefix match on hykh, and anything else,
    // such as a name, becomes a prefix match on hyxm. Backslash is declared as the LIKE escape
    // character for the pattern.
    if (AllAsciiDigits(t))
        return {QStringLiteral("hykh LIKE ? ESCAPE '\\'"), {LikePrefix(t)}};
    return {QStringLiteral("hyxm LIKE ? ESCAPE '\\'"), {LikePrefix(t)}};
}

const QStringList& MemberListColumns()
{
    // The first kMemberListShownColumns (17) entries pair one to one with MemberListCaptions, so
    // inserting a column before index 17 shifts every caption after it.
    static const QStringList columns{
        "hykh", "jrrq", "hyxm", "xb",   "klxmc", "kmc",  "lxdz", "qtxx", "hyjf", "hyje",
        "knje", "yddh", "zjlx", "zjhm", "csrq",  "dwzy", "dzyj",
        // not shown
        "xmjm", "gddh", "idkh", "klx", "syje", "zxzt", "bzxx", "gly", "fdid", "fid", "id", "bz"};
    return columns;
}

const QStringList& MemberListCaptions()
{
    static const QStringList captions{
        "会员卡号", "加入日期", "会员姓名", "性别",     "会员卡类型", "会员卡级别",
        "会员联系地址", "其他信息", "会员积分", "累计消费", "卡内余额/次数", "联系电话",
        "证件类型", "证件号码", "出生日期", "单位职业", "电子邮件"};
    return captions;
}

QString MemberListSql(const MemberQuery& query)
{
    QString sql = QStringLiteral("SELECT ") + MemberListColumns().join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM hyxx");
    if (!query.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + query.where;
    return sql + QStringLiteral(" ORDER BY rowid");
}

int DeleteMember(const QString& cardNo, TDataModule5* dm)
{
    if (cardNo.isEmpty())
        return 0;
    TDataModule5* d = Dm(dm);
    // Accounts, deposits, consumptions with their goods lines and reminders, in
    // this order, then the member; everything or nothing.
    static const char* const tables[] = {"hyzkk", "hyczk", "hyjf", "xfsp", "xfxx", "tx"};
    // Commit is reached only after every child DELETE and the hyxx check succeed.
    Transaction t(d);
    for (const char* table : tables)
        d->Exec(QStringLiteral("DELETE FROM %1 WHERE hykh = ?").arg(QLatin1String(table)), {cardNo});
    // On d, the connection the transaction runs on (ExecOnRow knows only the
    // program's own).
    const int removed = d->Exec(QStringLiteral("DELETE FROM hyxx WHERE hykh = ?"), {cardNo});
    // Zero rows means the member vanished after the caller saw it; throwing before commit drops
    // the child deletions already run.
    if (removed == 0)
        throw RowGone(MemberGoneText(cardNo).toStdString());
    t.commit();
    return removed;
}

bool MemberExists(const QString& cardNo)
{
    return DataModule5->Scalar(QStringLiteral("SELECT 1 FROM hyxx WHERE hykh = ?"), {cardNo.trimmed()}).isValid();
}
