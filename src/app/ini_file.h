#pragma once
// A small INI reader/writer that keeps UTF-8 text as it is (QSettings would
// escape non-ASCII values), for the branding file and the receipt settings.
//
// The file is kept as its lines of bytes: saving rewrites only the lines of
// the keys whose values were changed (and adds the keys and sections that are
// missing), so comments, blank lines, other sections and text in another
// encoding stay byte for byte as they were.
#include <QByteArray>
#include <QList>
#include <QString>

class IniFile {
public:
    explicit IniFile(const QString& path);
    QString value(const QString& section, const QString& key, const QString& def = {}) const;
    // Line breaks in value become blanks (see OneLineText): a value never
    // breaks its line, so it can never add a key or a section to the file.
    void setValue(const QString& section, const QString& key, const QString& value);
    bool save() const;  // writes the whole file; false when it cannot be written
    bool loaded() const { return m_loaded; }

private:
    struct Entry {
        QString key;
        QString value;
        int line = -1;  // index in m_lines
    };
    struct Section {
        QString name;
        int header = -1;  // index of the "[name]" line in m_lines
        QList<Entry> entries;
    };
    // Inserts a line before index at, moving the line numbers that follow.
    void insertLine(int at, const QByteArray& bytes);
    QString m_path;
    QList<QByteArray> m_lines;  // each with its own line ending, as read
    QByteArray m_eol = "\n";    // the file's line ending, for lines written anew
    QList<Section> m_sections;
    bool m_loaded = false;
};

// text with every line break (CR, LF, vertical tab, form feed, next line, line
// and paragraph separators) replaced by a blank, as a one-line field shows it.
QString OneLineText(const QString& text);
