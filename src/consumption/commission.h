#pragma once
// Staff commission shares of one goods line: who gets which part of the goods'
// commission (sp.tclb kind, sp.tcje total). Each saved share is one row at once:
// in the scratch table tempygtc while the line is still in a basket or picker
// (save mode 0), straight into ygtc once the consumption is written (save mode 1).
// No widgets; every statement goes through DataModule5 with bound values.
#include <QList>
#include <QString>

#include "data/formats.h"

// The line a commission dialog is opened for, as its opener hands it over.
struct CommissionLine {
    QString goodsId, goodsName, priceText, quantityText, cardNo, rateText;
    QString consumptionId;  // xfxx.id, save mode 1 only
    qint64 lineId = 0;      // tempxf.id or tempsp.id, save mode 0 only
    QString lineTable;      // "tempxf" or "tempsp"
    int saveMode = 0;       // 0: tempygtc, 1: ygtc
};

struct StaffMember {
    qint64 id = 0;
    QString name;  // trimmed ygmc
};
// Every staff member in the order the database returns them.
QList<StaffMember> ReadStaff();

class CommissionModel {
public:
    // Reads the goods' commission kind and total: the remainder starts at the total.
    explicit CommissionModel(const CommissionLine& line);

    int kind() const { return m_kind; }
    Money rest() const { return m_rest; }
    // Column title and unit of the share value for the kind (empty for kind 0).
    QString valueTitle() const;
    QString caption() const;
    QString unit() const;
    // "该商品已有<n>个员工参与提成，提成比例还剩<rest>%" (kind 1) / "...提成金额还剩<rest>元"
    // (kind 2); n is the number of staff already given a share.
    QString remainingText(int sharedCount) const;
    // Nothing left to share, or more than is left.
    bool refuses(Money share) const { return m_rest.isZero() || m_rest - share < Money(); }

    // Writes one share row and returns its row id; throws DbError with nothing
    // written. The remainder shrinks only after the row is written.
    qint64 save(qint64 staffId, Money share);
    // Deletes exactly the row that save() wrote and gives its share back. When
    // the row is no longer there (another counter deleted the consumption with
    // its shares), gives the share back and throws RowGone ("员工“<staffName>”的
    // 提成已不存在"); any other failure throws DbError and changes nothing.
    void remove(qint64 rowId, Money share, const QString& staffName);

private:
    CommissionLine m_line;
    int m_kind = 0;
    Money m_rest;
};
