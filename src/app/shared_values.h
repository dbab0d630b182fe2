#pragma once
// Values that forms hand to one another. They live for the whole run, start
// empty/false/zero, and are only touched from the GUI thread.
#include <QString>
#include <QStringList>
#include <QVariantList>

class QWidget;
class QSqlQuery;

// Dialog results and hand-over
inline bool ResultFlag = false;
inline bool ConsumeResultFlag = false;
inline QString LastCardNo;
inline QString MemberLevelName;
inline QString ExchangeRestPoints;
inline QString ResultText;
inline QString BackupMode;

// Operator and environment
inline QString OperatorName;
inline QStringList OperatorRights;  // "key=1" / "key=0" lines
inline QString AppDir;              // program folder, with a trailing '/'
inline QStringList SoftInfo;        // branding "Name=value" lines

// Payment dialog results
inline bool PayConfirmed = false;
inline QString PayMethod;  // "1" cash, "2" stored value, "3" credit card, "4" voucher, "5" combined
inline QString PayCash;
inline QString PayStoredCard;
inline QString PayCreditCard;
inline QString PayVoucher;
inline QString TenderedAmount;
inline QString ChangeAmount;

// Report filters and print hand-over. A filter is kept as its condition text
// (with ? placeholders) and the values beside it, never with values pasted in.
struct ReportFilter {
    QString where;
    QVariantList values;
    QString groupBy;
};
inline ReportFilter ReportWhere;
inline ReportFilter ReportWhere2;
inline QStringList PrintFieldMap;  // "caption=expression"
inline QString PrintFrom;
inline QVariantList PrintFromValues;  // bound in PrintFrom, before PrintWhere's
inline ReportFilter PrintWhere;
inline QString PrintTitle;
inline QString PrintBeforeText;
inline QString PrintAfterText;

// Hosts of embedded pages and the page each shows now.
inline QWidget* MainHostPanel = nullptr;
inline QWidget* SettingsHostPanel = nullptr;
inline QWidget* MemberHostPanel = nullptr;
inline QWidget* CurrentEmbeddedForm = nullptr;

// Forms shared between units.
class TForm1;
class TFormLogin;
class Tfpreview;
class TFrmYGTC;
class TFrmMRTX;
inline TForm1* Form1 = nullptr;
inline TFormLogin* FormLogin = nullptr;
inline Tfpreview* fpreview = nullptr;
inline TFrmYGTC* FrmYGTC = nullptr;
inline TFrmMRTX* FrmMRTX = nullptr;

// Value of a "key=value" line list; absent keys read as empty.
QString ListValue(const QStringList& list, const QString& key);
void SetListValue(QStringList& list, const QString& key, const QString& value);

// Longest card number the program stores or looks up: room for printed,
// magnetic and chip card numbers, and a clear limit for what is typed.
constexpr int kCardNoMaxLength = 30;
