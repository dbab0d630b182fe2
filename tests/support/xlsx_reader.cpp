/*
 * Reads an xlsx package by pulling single members out of it with unzip. It then parses the shared
 * strings, the cell styles, the first sheet's name and the first worksheet in that order. The
 * later passes depend on the earlier ones: the strings list resolves cells of type "s", and the
 * style list tells which cells are centred. Only a missing worksheet or a parse error in the
 * worksheet XML leaves ok false.
 */
#include "xlsx_reader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {
QByteArray Member(const QString& path, const QString& member)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, member});
    // Any member that cannot be read comes back empty: a timeout after 10 s, a nonzero exit, or a
    // member that is missing. The later parsers then see no elements.
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

int RowOf(const QString& ref)
{
    static const QRegularExpression digits(QStringLiteral("\\d+$"));
    // Takes the trailing digits of the reference, so "B3" gives 3. A reference with no digits
    // gives an empty capture and therefore 0.
    return digits.match(ref).captured().toInt();
}
}  // namespace

XlsxSheet ReadXlsx(const QString& path)
{
    XlsxSheet sheet;
    const QByteArray sheetXml = Member(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    // With no worksheet the sheet is returned with ok still false and no cells.
    if (sheetXml.isEmpty())
        return sheet;

    QStringList shared;
    {
        QXmlStreamReader x(Member(path, QStringLiteral("xl/sharedStrings.xml")));
        QString current;
        bool inSi = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                inSi = true;
                current.clear();
            } else if (x.isStartElement() && x.name() == QLatin1String("t") && inSi) {
                // Several text runs inside one string item are joined, so rich text comes back as
                // one plain string.
                current += x.readElementText();
            } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                shared << current;
                inSi = false;
            }
        }
    }
    // One entry is added per xf under cellXfs, in document order, so a cell's style index s picks
    // its own entry. A centre alignment marks the xf added last.
    QList<bool> centredStyles;
    {
        QXmlStreamReader x(Member(path, QStringLiteral("xl/styles.xml")));
        bool inXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("cellXfs"))
                inXfs = true;
            else if (x.isEndElement() && x.name() == QLatin1String("cellXfs"))
                inXfs = false;
            else if (inXfs && x.isStartElement() && x.name() == QLatin1String("xf"))
                centredStyles << false;
            else if (inXfs && x.isStartElement() && x.name() == QLatin1String("alignment") &&
                     x.attributes().value(QLatin1String("horizontal")) == QLatin1String("center"))
                centredStyles.last() = true;
        }
    }
    {
        QXmlStreamReader x(Member(path, QStringLiteral("xl/workbook.xml")));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("sheet")) {
                sheet.name = x.attributes().value(QLatin1String("name")).toString();
                // Only the first sheet element is read, which matches reading sheet1.xml.
                break;
            }
        }
    }
    QXmlStreamReader x(sheetXml);
    QString ref, type;
    XlsxCell cell;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("c")) {
            ref = x.attributes().value(QLatin1String("r")).toString();
            type = x.attributes().value(QLatin1String("t")).toString();
            cell = XlsxCell();
            // A cell without an s attribute gives 0 and so uses style 0. An index outside the list
            // counts as not centred.
            const int s = x.attributes().value(QLatin1String("s")).toInt();
            cell.centred = s >= 0 && s < centredStyles.size() && centredStyles[s];
            cell.isText = type == QLatin1String("s") || type == QLatin1String("inlineStr") ||
                          type == QLatin1String("str");
        } else if (x.isStartElement() && (x.name() == QLatin1String("v") || x.name() == QLatin1String("t"))) {
            const QString v = x.readElementText();
            // For type "s" the value is an index into the shared strings, and an index that is out
            // of range gives an empty string. Otherwise the v text is used, or the inline t text.
            cell.value = type == QLatin1String("s") ? shared.value(v.toInt()) : v;
        } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
            // A cell is stored when its element closes, so a cell with no value is kept with an
            // empty value.
            sheet.cells.insert(ref, cell);
            sheet.lastRow = std::max(sheet.lastRow, RowOf(ref));
        } else if (x.isStartElement() && x.name() == QLatin1String("mergeCell")) {
            sheet.merges << x.attributes().value(QLatin1String("ref")).toString();
        }
    }
    // ok reflects only the worksheet parse. The other members may be missing or broken and still
    // give ok.
    sheet.ok = !x.hasError();
    return sheet;
}
