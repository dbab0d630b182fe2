/*
 * Reads an INI file into its raw lines plus an index of sections and entries that point at those
 * lines, then edits it and writes it back. The constructor splits and parses once, and value
 * searches the index. setValue rewrites one line, or inserts new ones through insertLine, which
 * keeps every stored line index in step. save writes all lines as they now stand.
 */
#include "app/ini_file.h"

#include <QFile>
#include <QSaveFile>

namespace {
bool endsLine(const QByteArray& line) { return line.endsWith('\n'); }
}  // namespace

QString OneLineText(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        switch (c.unicode()) {
        case u'\n':
        case u'\r':
        case u'\v':
        case u'\f':
        case 0x0085:  // next line
        case 0x2028:  // line separator
        case 0x2029:  // paragraph separator
            c = QLatin1Char(' ');
            break;
        default:
            break;
        }
    }
    return out;
}

IniFile::IniFile(const QString& path) : m_path(path)
{
    QFile f(path);
    // A missing or unreadable file leaves no lines and loaded() false. setValue can still build
    // the file from nothing, and save then creates it.
    if (!f.open(QIODevice::ReadOnly))
        return;
    m_loaded = true;
    const QByteArray bytes = f.readAll();
    for (qsizetype start = 0; start < bytes.size();) {
        const qsizetype nl = bytes.indexOf('\n', start);
        // Each line keeps its own ending, and a last line without one is kept as it is. For
        // example, the bytes a, CR, LF, b give the line "a" with CR LF and the line "b" with no
        // ending.
        const qsizetype end = nl < 0 ? bytes.size() : nl + 1;
        m_lines.append(bytes.mid(start, end - start));
        start = end;
    }
    if (!m_lines.isEmpty() && m_lines.first().endsWith("\r\n"))
        m_eol = "\r\n";

    Section* current = nullptr;
    for (int i = 0; i < m_lines.size(); ++i) {
        QString line = QString::fromUtf8(m_lines.at(i));
        // The byte order mark is dropped only for parsing; the stored bytes keep it, so save
        // writes it back.
        if (i == 0 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            m_sections.append({line.mid(1, line.size() - 2).trimmed(), i, {}});
            current = &m_sections.last();
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // A line without '=', one starting with '=', or a key before any section header is skipped
        // and stays only as text.
        if (eq <= 0 || !current)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        // A value in a pair of quotes is the text between them.
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        // For example, Tel = "123" stores the key Tel with the value 123. A lone quote is kept,
        // since stripping needs two characters.
        current->entries.append({line.left(eq).trimmed(), value, i});
    }
}

// A section written twice counts once, at its first place: reading and writing
// must meet in the same one.
QString IniFile::value(const QString& section, const QString& key, const QString& def) const
{
    // Names and keys match without regard to case. A key present with an empty value returns that
    // empty text, not def.
    for (const Section& s : m_sections)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0) {
            for (const auto& e : s.entries)
                if (e.key.compare(key, Qt::CaseInsensitive) == 0)
                    return e.value;
            return def;
        }
    return def;
}

void IniFile::insertLine(int at, const QByteArray& bytes)
{
    // The line before gets its ending first, when it was the file's last line without one.
    if (at > 0 && !endsLine(m_lines.at(at - 1)))
        m_lines[at - 1] += m_eol;
    m_lines.insert(at, bytes);
    // Every stored index at or past at moves down one. For example, inserting at 3 moves a header
    // at 3 to 4, while one at 2 stays.
    for (Section& s : m_sections) {
        if (s.header >= at)
            ++s.header;
        for (Entry& e : s.entries)
            if (e.line >= at)
                ++e.line;
    }
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    // Section and key are trimmed but the value is not, so blanks at its ends are written as
    // given.
    const QString name = OneLineText(section).trimmed();
    const QString k = OneLineText(key).trimmed();
    const QString v = OneLineText(value);
    Section* target = nullptr;
    for (Section& s : m_sections)
        if (!target && s.name.compare(name, Qt::CaseInsensitive) == 0)
            target = &s;
    if (!target) {
        // A new section at the end, after a blank line.
        if (!m_lines.isEmpty() && !QString::fromUtf8(m_lines.last()).trimmed().isEmpty())
            insertLine(int(m_lines.size()), m_eol);
        const int header = int(m_lines.size());
        insertLine(header, QByteArray('[' + name.toUtf8() + ']' + m_eol));
        m_sections.append({name, header, {}});
        target = &m_sections.last();
    }
    for (Entry& e : target->entries)
        if (e.key.compare(k, Qt::CaseInsensitive) == 0) {
            if (e.value == v)
                return;  // the line stays as it was written
            // The key as the file spells it, and the line's own ending.
            const QByteArray& old = m_lines.at(e.line);
            const QByteArray ending = old.endsWith("\r\n") ? QByteArray("\r\n")
                                      : endsLine(old)       ? QByteArray("\n")
                                                            : QByteArray();
            m_lines[e.line] = e.key.toUtf8() + '=' + v.toUtf8() + ending;
            e.value = v;
            return;
        }
    const int after = target->entries.isEmpty() ? target->header : target->entries.last().line;
    insertLine(after + 1, k.toUtf8() + '=' + v.toUtf8() + m_eol);
    target->entries.append({k, v, after + 1});
}

bool IniFile::save() const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit. cancelWriting
    // after a short write leaves the old file untouched.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (const QByteArray& line : m_lines)
        if (f.write(line) != line.size()) {
            f.cancelWriting();
            return false;
        }
    return f.commit();
}
