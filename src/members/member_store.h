#pragma once
// The member list's reads and the deletion of a member with every record
// that belongs only to it.
#include <QString>
#include <QStringList>
#include <QVariantList>

class TDataModule5;

// A condition on `hyxx` with its bound values (never values in the text).
struct MemberQuery {
    QString where;  // empty: every member
    QVariantList values;
    bool operator==(const MemberQuery&) const = default;
};

// Everyone, in table order.
MemberQuery AllMembersQuery();
// The one member with this card number.
MemberQuery MemberCardQuery(const QString& cardNo);
// The search box: the trimmed text t; blank lists everyone; t of ASCII digits
// only (any length, so phone numbers used as card numbers work) lists the
// cards starting with t; anything else the names starting with t.
MemberQuery MemberSearchQuery(const QString& text);

// The list's columns: first the seventeen the grid shows, in its order, then
// the rest of the row the actions need (`zxzt`, `klx`, ...).
const QStringList& MemberListColumns();
// The captions of the seventeen shown columns.
const QStringList& MemberListCaptions();
constexpr int kMemberListShownColumns = 17;
// SELECT of MemberListColumns() FROM hyxx with the query's condition, table order.
QString MemberListSql(const MemberQuery& query);

// Deletes the member with this card number with its stored-value, count and
// discount accounts, deposit and points rows, consumptions with their goods
// lines and reminders, in that order, all in one transaction. Exchange
// records, commission shares, the SMS outbox and referrers' `fid` stay.
// Returns the number of `hyxx` rows removed (0 for a blank card number);
// throws RowGone ("会员“…”已不存在") when there is no such member (another
// counter deleted it meanwhile), and DbError when a statement fails; either
// way nothing is changed.
int DeleteMember(const QString& cardNo, TDataModule5* dm = nullptr);
// Whether a member with this card number is stored now.
bool MemberExists(const QString& cardNo);
