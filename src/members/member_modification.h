#pragma once
// Modifying a member: what the modify dialog shows (read from hyxx and the
// card's account row) and the save, which writes the member's details and the
// account's state, expiry, upgrade, remark and (stored-value and count cards)
// password in one transaction. Only the fields the operator changed are
// written: another counter may have credited points, upgraded the level,
// reported the card lost or written the member remark since the dialog
// opened. The card number, type, tier and balance never change here. No
// widgets.
#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "members/account_opening.h"

struct MemberForModification {
    QString cardNo, name, klx, klxmc, levelName;
    QString sex, birthday;  // birthday "yyyy-MM-dd" or empty
    QString employer, mobile, landline, email, idType, idNumber, address, otherInfo, idCardNo;
    QDate joinDate;
    QString points, balance;  // general number form
    bool hasAccount = false;
    QString state;            // "可用" / "不可用"
    bool autoUpgrade = false;
    bool hasExpiry = false;
    QDate expiry;
    QString remark;
    QString tierName;         // stored-value and count cards
    // The stored values as read, by column: what the save compares the row
    // with at the save to see whether another counter changed a field.
    QVariantMap member;   // hyxx
    QVariantMap account;  // hyzkk or hyczk
};
// The member with this card number; nothing when there is none. The mobile
// text is the stored telephone without the landline that the save appends.
std::optional<MemberForModification> LoadMemberForModification(const QString& cardNo);

struct MemberModificationInput {
    QString cardNo;
    bool discount = true;  // the discount panel (hyzkk) or the stored-value panel (hyczk)
    QString name;
    QString levelId, levelName;
    QString points;
    QString state;
    bool autoUpgrade = false;
    bool hasExpiry = false;
    QDate expiry;
    QString remark;
    QString password, confirmPassword;  // stored-value and count cards
    QString sex, birthday, employer, mobile, landline, email, idType, idNumber, address, otherInfo, idCardNo;
    QDate joinDate;
};

struct MemberModificationOutcome {
    std::optional<Refusal> refusal;  // nothing written
    QString error;                   // the database error: nothing written
    // Another counter changed a field changed here too, or deleted the member:
    // the list the member was picked from is read again.
    bool rowChangedOrGone = false;
    bool ok() const { return !refusal && error.isEmpty(); }
};
// The checks (name, passwords, points, birthday), then the writes in one
// transaction. shown is the form as it was filled from loaded: a field whose
// value is still the shown one is not written. A changed field that another
// counter also changed since loaded refuses (ChangedMeanwhileText), nothing
// written; a member gone meanwhile fails; a missing account row refuses
// ("该会员卡账户不存在，不能修改！").
MemberModificationOutcome ModifyMember(const MemberModificationInput& input, const MemberModificationInput& shown,
                                       const MemberForModification& loaded);
