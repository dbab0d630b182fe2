/*
 * Loads and saves the points settings kept in jf, jfje, Njfsz and tssp through DataModule5.
 * LoadPointsPage returns the page's state and also sets the global LoadedJf and LoadedJfje, which
 * SavesDefaultRule and SavesThreshold compare against, so a page save depends on the last load.
 * Every write runs inside SaveInTransaction, whose callback returns a refusal message, or an empty
 * string for success. The edits carry the values as loaded, so a field another counter changed
 * meanwhile is refused rather than overwritten. The rules dialog and the special goods helpers
 * read single rows again by key and write only the fields that differ.
 */
#include "settings/points_settings.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "data/data_module.h"
#include "data/formats.h"
#include "data/row_write.h"
#include "settings/goods_catalogue.h"

namespace {
// The default rules as the page reads them; its first row is the one shown.
const QString kDefaultRulesSql = QStringLiteral("SELECT id, jf FROM jf WHERE mr = ?");

// The default rules stored now, each as the page shows it, in no set order.
QStringList storedDefaultRules()
{
    QStringList rules;
    // Column 1 is jf, in the same text form the page compares it in.
    DataModule5->ForEachRow(kDefaultRulesSql, {1}, [&](const QSqlQuery& q) { rules << PointsText(q.value(1)); });
    return rules;
}
}  // namespace

QString PointsText(const QVariant& v)
{
    // A double goes through FormatNumber so that, for example, 10.0 shows as "10"; any other type
    // is compared as its trimmed text.
    if (v.typeId() == QMetaType::Double)
        return FormatNumber(v.toDouble());
    return v.toString().trimmed();
}

PointsPageState LoadPointsPage()
{
    PointsPageState st;
    // DefaultRuleId is cleared on every load, but LoadedJf is set only when a default is found, so
    // it keeps the previous value otherwise.
    DefaultRuleId.clear();
    QSqlQuery q;
    DataModule5->OpenSql(kDefaultRulesSql, {1}, q);
    if (q.next()) {
        st.defaultRuleFound = true;
        st.jf = PointsText(q.value(1));
        DefaultRuleId = q.value(0).toString().trimmed();
        LoadedJf = st.jf;
        // Every default row is collected, the first included, so the save can compare the whole
        // set and not just the one shown.
        do
            st.defaultRules << PointsText(q.value(1));
        while (q.next());
    }
    DataModule5->OpenSql(QStringLiteral("SELECT jfje FROM jfje"), {}, q);
    if (q.next()) {
        st.thresholdFound = true;
        st.jfje = PointsText(q.value(0));
        LoadedJfje = st.jfje;
    }
    // The goods switch counts as on when any Njfsz row has it on, not only row 1.
    DataModule5->OpenSql(QStringLiteral("SELECT id FROM Njfsz WHERE ifspxfjf = ?"), {1}, q);
    st.goodsPointsOn = q.next();
    DataModule5->OpenSql(QStringLiteral("SELECT cxjfsz, qyjsrjf, jsrjf FROM Njfsz WHERE id = 1"), {}, q);
    if (q.next()) {
        st.settingsRowFound = true;
        bool ok = false;
        const int kind = q.value(0).toString().trimmed().toInt(&ok);
        // For example, "1" gives 1, while "2", "" or "x" give -1.
        st.cxjfsz = ok && (kind == 0 || kind == 1) ? kind : -1;
        st.qyjsrjf = q.value(1).toInt() != 0;
        st.jsrjf = PointsText(q.value(2));
    }
    return st;
}

bool ValidPointsRule(const QString& text)
{
    bool ok = false;
    const QString t = text.trimmed();
    // Signs and a leading or trailing dot are refused before parsing. For example, "10" passes,
    // "5." and ".5" fail here, "10.5" fails as not whole, and "0" fails as not above zero.
    if (t.isEmpty() || t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')) || t.endsWith(QLatin1Char('.')) ||
        t.startsWith(QLatin1Char('.')))
        return false;
    const Money m = Money::parse(t, &ok);
    return ok && m > Money() && m.isWhole();
}

// With goods points switched off, neither the rule nor the threshold is saved or checked.
bool SavesDefaultRule(const PointsPageSave& s) { return s.goodsPoints && s.jf != LoadedJf; }

bool SavesThreshold(const PointsPageSave& s) { return s.goodsPoints && s.jfje != LoadedJfje; }

SaveResult SavePointsPage(const PointsPageState& loaded, const PointsPageSave& shown, const PointsPageSave& s)
{
    if (SavesDefaultRule(s) && !ValidPointsRule(s.jf))
        return {SaveResult::Refused, kBadPointsRule};
    bool thresholdOk = true;
    // The threshold is parsed only when it will be written; otherwise thresholdOk stays true and
    // the value is unused.
    const Money threshold = SavesThreshold(s) ? Money::parse(s.jfje, &thresholdOk) : Money();
    if (!thresholdOk)
        return {SaveResult::Refused, QStringLiteral("会员累计消费不正确！")};
    return SaveInTransaction([&]() -> QString {
        // Only what was changed on the page is written: another counter may
        // have switched the others since the page loaded. Each is compared as
        // the page reads it: the stored-value mode and the goods switch by
        // "1", the referrer switch by "not 0".
        QList<FieldEdit> settings{
            {"cxjfsz", QStringLiteral("会员储值卡积分"), QString::number(loaded.cxjfsz), QString::number(s.cxjfsz),
             s.cxjfsz != shown.cxjfsz, StoredKind::FlagOne},
            {"ifspxfjf", QStringLiteral("启用商品消费积分"), loaded.goodsPointsOn ? 1 : 0, s.goodsPoints ? 1 : 0,
             s.goodsPoints != shown.goodsPoints, StoredKind::FlagOne}};
        if (s.goodsPoints) {
            if (SavesDefaultRule(s)) {
                // s.jf already passed ValidPointsRule, so the whole part is the full value.
                const qlonglong rule = Money::parse(s.jf).wholePart();
                // Another counter may have chosen another default since the load:
                // the operator must see it before replacing it. Where it already
                // chose the typed rule, there is nothing left to write.
                QStringList now = storedDefaultRules();
                QStringList atLoad = loaded.defaultRules;
                // Both lists are sorted so that the comparison ignores row order.
                now.sort();
                atLoad.sort();
                const bool asLoaded = now == atLoad;
                // True when every current default equals the typed rule. For example, with now
                // ["20", "20"] and a rule of 20, asTyped is true, and an empty list is never "as
                // typed".
                const bool asTyped = !now.isEmpty() && now.count(QString::number(rule)) == now.size();
                if (!asLoaded && !asTyped)
                    throw RowChangedMeanwhile(ChangedMeanwhileText(QStringLiteral("每消费")).toStdString());
                // When the set only already matches the typed rule, no new row is added.
                if (asLoaded) {
                    // Every rule that is the default stops being it, not only the
                    // one shown: the rules dialog may have made a second one.
                    DataModule5->Exec(QStringLiteral("UPDATE jf SET mr = ? WHERE mr <> ?"), {0, 0});
                    DataModule5->Exec(QStringLiteral("INSERT INTO jf (jf, mr) VALUES (?, ?)"), {rule, 1});
                }
            }
            if (SavesThreshold(s)) {
                UpdateSettingsRow("jfje",
                                  {{"jfje", QStringLiteral("会员累计消费"), LoadedJfje, threshold.toDouble(), true}});
            }
            // The referrer fields are saved only while goods points are on.
            settings << FieldEdit{"qyjsrjf", QStringLiteral("启用给介绍人加积分"), loaded.qyjsrjf ? 1 : 0, s.referrer ? 1 : 0,
                                  s.referrer != shown.referrer, StoredKind::Flag}
                     << FieldEdit{"jsrjf", QStringLiteral("每介绍一人加"), loaded.jsrjf, s.jsrjf, s.jsrjf != shown.jsrjf};
        }
        // id 1 is the row the page reads; a file without one gets it.
        UpdateSettingsRow("Njfsz", settings, {{"id", 1}});
        return QString();
    });
}

SaveResult AddPointsRule(const QString& jf, bool isDefault)
{
    return SaveInTransaction([&]() -> QString {
        // The duplicate-default check runs before the value checks, so its message wins even when
        // jf is empty.
        if (isDefault && DataModule5->Scalar(QStringLiteral("SELECT id FROM jf WHERE mr = ?"), {1}).isValid())
            return QStringLiteral("已经存在默认积分，请先修改");
        if (jf.trimmed().isEmpty())
            return QStringLiteral("积分不能为空");
        if (!ValidPointsRule(jf))
            return kBadPointsRule;
        DataModule5->Exec(QStringLiteral("INSERT INTO jf (jf, mr) VALUES (?, ?)"),
                          {static_cast<qlonglong>(Money::parse(jf).wholePart()), isDefault ? 1 : 0});
        return {};
    });
}

QString PointsRuleGoneText(const QString& jf)
{
    return GoneText(QStringLiteral("积分规则“") + jf.trimmed() + QStringLiteral("”"));
}

QString SpecialGoodsGoneText(const QString& spid)
{
    return GoneText(QStringLiteral("特殊商品“") + spid.trimmed() + QStringLiteral("”"));
}

SaveResult ModifyPointsRule(qint64 id, const QVariant& loadedJf, bool loadedDefault, const QString& jf, bool isDefault)
{
    if (!ValidPointsRule(jf))
        return {SaveResult::Refused, kBadPointsRule};
    return SaveInTransaction([&]() -> QString {
        const qlonglong value = Money::parse(jf).wholePart();
        // The flag as the dialog reads it: anything but 0 (NULL is 0) is the default.
        FieldEdit flag{"mr", QStringLiteral("消费时默认的积分"), loadedDefault ? 1 : 0, isDefault ? 1 : 0,
                       loadedDefault != isDefault, StoredKind::Flag};
        UpdateChangedFields("jf", "id", id, {EditedField("jf", QStringLiteral("积分"), loadedJf, value), flag},
                            PointsRuleGoneText(PointsText(loadedJf)));
        return QString();
    });
}

bool ReadPointsRule(qint64 id, QVariant* jf, bool* isDefault)
{
    bool found = false;
    // When no row matches, found stays false and the outputs are left as the caller set them.
    DataModule5->ForEachRow(QStringLiteral("SELECT jf, mr FROM jf WHERE id = ?"), {id}, [&](const QSqlQuery& q) {
        found = true;
        *jf = q.value(0);
        *isDefault = q.value(1).toInt() != 0;
    });
    return found;
}

bool ReadSpecialGoods(qint64 rowId, const QString& spid, QString* spmc, QVariant* points)
{
    bool found = false;
    // The row must match both rowid and spid.
    DataModule5->ForEachRow(QStringLiteral("SELECT spmc, jf FROM tssp WHERE rowid = ? AND spid = ?"), {rowId, spid},
                            [&](const QSqlQuery& q) {
                                found = true;
                                *spmc = q.value(0).toString().trimmed();
                                *points = q.value(1);
                            });
    return found;
}

SaveResult AddSpecialGoods(const QString& goodsId, qint64 points)
{
    return SaveInTransaction([&]() -> QString {
        // The row is copied from sp by an INSERT ... SELECT. When the goods id is no longer in sp,
        // the goods-gone text is used.
        ExecOnRow(QStringLiteral("INSERT INTO tssp (spid, spmc, jm, lbid, dj, jf) "
                                 "SELECT trim(id), trim(spmc), trim(jm), trim(lbid), dj, ? FROM sp WHERE id = ?"),
                  {points, goodsId}, GoodsGoneText(goodsId));
        return {};
    });
}

SaveResult ModifySpecialGoods(qint64 rowId, const QString& spid, const QVariant& loadedPoints, qint64 points)
{
    return SaveInTransaction([&]() -> QString {
        // The row is identified by rowid and spid together, and only jf can change.
        UpdateChangedFields("tssp", {{"rowid", rowId}, {"spid", spid}},
                            {EditedField("jf", QStringLiteral("所得积分"), loadedPoints, points)}, SpecialGoodsGoneText(spid));
        return QString();
    });
}
