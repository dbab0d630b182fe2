#pragma once
// The points rules (jf), the threshold (jfje), the points switches of Njfsz
// and the special goods (tssp): what the points page loads and saves.
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "data/catalogue_save.h"

// Remembered by the last load of any points page for the whole run.
inline QString DefaultRuleId;  // id of the default rule found, empty when none
inline QString LoadedJf;       // the default rule shown; kept by a load that finds none
inline QString LoadedJfje;     // the threshold shown; kept by a load that finds no row

inline const QString kBadPointsRule = QStringLiteral("积分规则设置错误，请先设置积分规则！");

// A number column as the page shows it: "10", never "10.0".
QString PointsText(const QVariant& v);

struct PointsPageState {
    bool defaultRuleFound = false;
    QString jf;  // the default rule
    QStringList defaultRules;  // every rule that was the default, each as shown
    bool thresholdFound = false;
    QString jfje;
    bool goodsPointsOn = false;  // some Njfsz row has ifspxfjf on
    bool settingsRowFound = false;  // the Njfsz row with id 1
    int cxjfsz = -1;                // 0 or 1, -1 for anything else
    bool qyjsrjf = false;
    QString jsrjf;
};
// Reads what the page shows and sets DefaultRuleId, LoadedJf and LoadedJfje.
PointsPageState LoadPointsPage();

// Whether text is a points rule the program can use: a whole number above 0.
bool ValidPointsRule(const QString& text);

struct PointsPageSave {
    int cxjfsz = 0;
    bool goodsPoints = true;
    QString jf;    // trimmed Edit1
    QString jfje;  // trimmed Edit2
    bool referrer = false;
    int jsrjf = 0;
};
// Whether the save writes a new default rule / the threshold (texts differ
// from what the last load showed); only then are they checked.
bool SavesDefaultRule(const PointsPageSave& s);
bool SavesThreshold(const PointsPageSave& s);
// The page's save in one transaction. Refused with kBadPointsRule when a new
// default rule is not a whole number above 0; the threshold must already be a
// plain number. A new default rule takes the place of every default rule the
// database holds at the save. The default rules are read again inside the
// save: when another counter changed them since the load, the save is refused
// (the rule field's caption), unless they are already the typed rule, which
// is then not added again.
// The switches are written only where s differs from what the page showed
// (shown, loaded as the load read them), the threshold only when its text
// changed; one that another counter changed too since the load is refused,
// nothing written. The settings row and the threshold row are added when the
// file has none.
SaveResult SavePointsPage(const PointsPageState& loaded, const PointsPageSave& shown, const PointsPageSave& s);

// "<what>已不存在" of a points rule (by its value) and of special goods, for a
// save or delete that finds the row deleted by another counter.
QString PointsRuleGoneText(const QString& jf);
QString SpecialGoodsGoneText(const QString& spid);

// Adds a rule in the rules dialog: refused with "已经存在默认积分，请先修改"
// when a default one exists and this one is the default too.
SaveResult AddPointsRule(const QString& jf, bool isDefault);
// The modify box: value and default flag of the rule id, each written only
// when it differs from what the box showed (loadedJf, loadedDefault); a field
// another counter changed meanwhile too is refused, a rule gone fails.
SaveResult ModifyPointsRule(qint64 id, const QVariant& loadedJf, bool loadedDefault, const QString& jf, bool isDefault);

// A points rule as stored: its value and default flag (read as the dialog
// reads it: anything but 0 is the default). False when it is gone.
bool ReadPointsRule(qint64 id, QVariant* jf, bool* isDefault);

// Special goods: a copy of the goods row with the points per piece. Goods
// deleted meanwhile fail.
SaveResult AddSpecialGoods(const QString& goodsId, qint64 points);
// The name and points per piece of the special goods row (rowid and spid
// together) as stored; false when it is gone.
bool ReadSpecialGoods(qint64 rowId, const QString& spid, QString* spmc, QVariant* points);
// The points per piece of the special goods row (rowid and spid together),
// written when they differ from loadedPoints; a row gone fails.
SaveResult ModifySpecialGoods(qint64 rowId, const QString& spid, const QVariant& loadedPoints, qint64 points);
