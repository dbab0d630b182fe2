/*
 * Writes a grid to an .xlsx file through libxlsxwriter: a merged title row, one or two rows of
 * column titles, the model's rows, and then footer rows. A column title containing "|" splits into
 * an upper group label and a lower label; adjacent columns sharing an upper label merge into one
 * cell, and any such title adds a second title row. SheetWriter routes every write and keeps the
 * first error, and the file is removed when anything fails. IsFileInUse and ProposedWorkbookName
 * serve the choice of a target file.
 */
#include "data/grid_workbook.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <xlsxwriter.h>

#include "data/formats.h"

namespace {
struct Title {
    bool grouped = false;  // held a "|"
    QString upper;
    QString lower;  // the whole title when not grouped
};

// With several "|", the upper label is taken before the first and the lower after the last:
// "A|B|C" gives "A" and "C".
Title SplitTitle(const QString& t)
{
    const int first = t.indexOf(QLatin1Char('|'));
    if (first < 0)
        return {false, {}, t};
    return {true, t.left(first), t.mid(t.lastIndexOf(QLatin1Char('|')) + 1)};
}

// Bool and Long are not listed, so Auto writes them as text.
bool IsNumberValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Text of a value written as text: numbers through the one formatter.
QString CellText(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return FormatNumber(v.toDouble());
    return v.toString();
}

// Writes while no error happened; remembers the first error.
class SheetWriter {
public:
    SheetWriter(lxw_worksheet* ws, lxw_format* centre) : m_ws(ws), m_centre(centre) {}

    void text(int row, int col, const QString& s, bool centred = false)
    {
        // An empty uncentred cell is skipped and stays blank, while a centred one is still written
        // so that it carries the format.
        if (s.isEmpty() && !centred)
            return;
        keep(worksheet_write_string(m_ws, row, col, s.toUtf8().constData(), centred ? m_centre : nullptr));
    }
    void number(int row, int col, double v) { keep(worksheet_write_number(m_ws, row, col, v, nullptr)); }
    void merge(int r1, int c1, int r2, int c2, const QString& s)
    {
        keep(worksheet_merge_range(m_ws, r1, c1, r2, c2, s.toUtf8().constData(), m_centre));
    }
    // NULL leaves the cell blank. Integer and Real columns write a number when the value converts,
    // and otherwise the text, so a non-numeric entry still shows.
    void value(int row, int col, const QVariant& v, CellKind kind)
    {
        if (!v.isValid() || v.isNull())
            return;
        if (kind == CellKind::Auto)
            kind = IsNumberValue(v) ? CellKind::Real : CellKind::Text;
        switch (kind) {
        case CellKind::Integer:
        case CellKind::Real: {
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (ok)
                number(row, col, d);
            else
                text(row, col, CellText(v));
            break;
        }
        default:
            text(row, col, CellText(v));
            break;
        }
    }
    lxw_error error() const { return m_error; }

private:
    // Keeps only the first error. Later calls still write, and the row loop stops once an error is
    // seen.
    void keep(lxw_error e)
    {
        if (e != LXW_NO_ERROR && m_error == LXW_NO_ERROR)
            m_error = e;
    }
    lxw_worksheet* m_ws;
    lxw_format* m_centre;
    lxw_error m_error = LXW_NO_ERROR;
};

QString ErrorText(lxw_error e) { return QString::fromUtf8(lxw_strerror(e)); }
}  // namespace

// The zero-based start is this value minus 1: one title row (index 1) normally, two (indexes 1 and
// 2) when any title is grouped.
int DataStartRow(const QStringList& columnTitles)
{
    for (const QString& t : columnTitles) {
        if (t.contains(QLatin1Char('|')))
            return 4;
    }
    return 3;
}

WorkbookResult WriteGridWorkbook(const QString& path, const GridSheet& sheet, const std::function<void(int)>& progress)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb)
        return {WorkbookResult::NotCreated, {}};

    const QByteArray name = sheet.title.toUtf8();
    const lxw_error nameError = workbook_validate_sheet_name(wb, name.constData());
    lxw_worksheet* ws = nameError == LXW_NO_ERROR ? workbook_add_worksheet(wb, name.constData()) : nullptr;
    if (!ws) {
        // Freeing without workbook_close writes no file.
        lxw_workbook_free(wb);  // frees without writing anything
        return {WorkbookResult::Failed, ErrorText(nameError != LXW_NO_ERROR ? nameError : LXW_ERROR_MEMORY_MALLOC_FAILED)};
    }
    // Centred both ways; used for the title, merged cells and the lower group labels.
    lxw_format* centre = workbook_add_format(wb);
    format_set_align(centre, LXW_ALIGN_CENTER);
    format_set_align(centre, LXW_ALIGN_VERTICAL_CENTER);
    SheetWriter w(ws, centre);

    const int columns = sheet.columnTitles.size();
    // Row 1: the title over every column (a single column is only centred:
    // a one-cell merge is refused by spreadsheet programs).
    if (columns > 1)
        w.merge(0, 0, 0, columns - 1, sheet.title);
    else
        w.text(0, 0, sheet.title, true);

    // Column titles. Adjacent grouped titles with one upper level share one
    // merged cell; a group broken by an ungrouped column starts again.
    const int start = DataStartRow(sheet.columnTitles) - 1;
    QList<Title> titles;
    for (const QString& t : sheet.columnTitles)
        titles << SplitTitle(t);
    // "Sales|Qty", "Sales|Amount", "Note" gives "Sales" merged over columns 0 and 1 with "Qty" and
    // "Amount" beneath it, and "Note" merged over both title rows.
    for (int j = 0; j < columns;) {
        const Title& t = titles[j];
        if (!t.grouped) {
            if (start == 3)  // a one-level title spans both title rows
                w.merge(1, j, 2, j, t.lower);
            else
                w.text(1, j, t.lower);
            ++j;
            continue;
        }
        int last = j;
        while (last + 1 < columns && titles[last + 1].grouped && titles[last + 1].upper == t.upper)
            ++last;
        if (last > j)
            w.merge(1, j, 1, last, t.upper);
        else
            w.text(1, j, t.upper);
        for (int k = j; k <= last; ++k)
            w.text(2, k, titles[k].lower, true);
        j = last + 1;
    }
    // Rows, in the order the grid shows them.
    int row = start;
    if (sheet.rows) {
        const int count = sheet.rows->rowCount();
        for (int r = 0; r < count && w.error() == LXW_NO_ERROR; ++r, ++row) {
            for (int j = 0; j < columns; ++j) {
                // modelColumns maps each sheet column to a model column, defaulting to the same
                // index. EditRole supplies the raw value rather than the displayed text.
                const int mc = j < sheet.modelColumns.size() ? sheet.modelColumns[j] : j;
                const CellKind kind = j < sheet.kinds.size() ? sheet.kinds[j] : CellKind::Auto;
                w.value(row, j, sheet.rows->index(r, mc).data(Qt::EditRole), kind);
            }
            if (progress)
                progress(r + 1);
        }
    }

    // Footer rows straight after the data. A sum or a count is a number.
    static const QRegularExpression plainNumber(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    for (const QStringList& footer : sheet.footerRows) {
        for (int j = 0; j < columns && j < footer.size(); ++j) {
            const QString& s = footer[j];
            if (plainNumber.match(s).hasMatch())
                w.number(row, j, s.toDouble());
            else
                w.text(row, j, s);
        }
        ++row;
    }

    worksheet_set_selection(ws, 0, 0, 0, 0);
    const lxw_error writeError = w.error();
    // Closing always runs so that the workbook is freed. A write error is reported ahead of a
    // close error.
    const lxw_error closeError = workbook_close(wb);
    const lxw_error e = writeError != LXW_NO_ERROR ? writeError : closeError;
    if (e != LXW_NO_ERROR) {
        // Removes a partly written file so that none is left behind.
        QFile::remove(path);
        return {WorkbookResult::Failed, ErrorText(e)};
    }
    return {};
}

bool IsFileInUse(const QString& path)
{
    const QFileInfo info(path);
    // A missing file counts as not in use.
    if (!info.exists())
        return false;
    const QString dir = info.absolutePath() + QLatin1Char('/');
    // Lock files that spreadsheet programs leave beside a file they hold open.
    if (QFileInfo::exists(dir + QStringLiteral("~$") + info.fileName()) ||
        QFileInfo::exists(dir + QStringLiteral(".~lock.") + info.fileName() + QLatin1Char('#')))
        return true;
    QFile f(path);
    // Failing to open for writing (another program's lock, or no permission) counts as in use.
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return true;
    f.close();
    return false;
}

QString ProposedWorkbookName(const QString& title, const QDateTime& now)
{
    // Appends twelve digits of time: title, "_", then yyMMddHHmmss.
    return title + QLatin1Char('_') + now.toString(QStringLiteral("yyMMddHHmmss"));
}
