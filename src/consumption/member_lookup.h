#pragma once
// What the consumption window reads and writes about one member. No widgets.
#include <QList>
#include <QString>
#include <optional>

#include "data/catalogue_save.h"

// A member as the consumption window shows it; numbers in the general form.
struct MemberView {
    QString hykh, hyxm, klx, klxmc, kmc, hyjf, knje, hyje;
    QString yddh, lxdz, qtxx, dwzy, dzyj, zjlx, zjhm, bzxx;
    QString state;  // kzt of the card's account row; empty when there is none
    int consumptionCount = 0;
};

// The trimmed text as a card number first (any form: letters, eleven-digit
// phone numbers, leading zeros), then as an exact name (the first by card
// number when several share it). Both ignore case.
std::optional<MemberView> FindMember(const QString& text);
// A card number handed in (reload, member list): trimmed, by card only.
std::optional<MemberView> FindMemberByCard(const QString& cardNo);

// kzt from hyzkk (card type "0") or hyczk (any other type).
QString CardState(const QString& cardNo, const QString& cardType);

struct HistoryRow {
    QString id, xfrq, xfje, sdjf, bz, czy;
};
QList<HistoryRow> MemberHistory(const QString& cardNo);
// The same consumptions as one statement for a list model (one bound value: the
// card number): id, xfrq, xfje, sdjf, bz, czy by date, then number.
QString MemberHistorySql();
// Count and sums of a member's consumptions, numbers in the general form,
// exact at any size. Read them in the snapshot of the rows they stand beside.
struct HistoryTotals {
    int count = 0;
    QString amount, points;
};
HistoryTotals MemberHistoryTotals(const QString& cardNo);

struct ConsumptionGoodsRow {
    QString spmc, zhje, sl, hjje;
};
// The goods lines of a consumption whose goods still exist.
QList<ConsumptionGoodsRow> ConsumptionGoods(const QString& consumptionId);

// The member list of the consumption window: hykh, hyxm, klxmc, kmc, yddh of
// every member by card number (the card index gives the order).
QString MemberBrowseSql();

// The member's level and its rate for the checkout; rate empty when the
// level has no row in zkk (no level discount then).
struct MemberRate {
    QString kmc, zkl;
};
MemberRate MemberRateOf(const QString& cardNo);

// Saves the remark editor's text (trimmed) as the member's remark. loaded is
// the remark read at the lookup: when another counter changed the stored one
// since, the save is refused (its lines would be lost) unless it already holds
// this text; a member gone meanwhile fails.
SaveResult SaveMemberRemark(const QString& cardNo, const QString& loaded, const QString& remark);
