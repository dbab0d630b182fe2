#pragma once
// A small INI reader/writer that keeps UTF-8 text as it is (QSettings would
// escape non-ASCII values), for the branding file and the receipt settings.
#include <QList>
#include <QPair>
#include <QString>

class IniFile {
public:
    explicit IniFile(const QString& path);
    QString value(const QString& section, const QString& key, const QString& def = {}) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    bool save() const;  // writes the whole file; false when it cannot be written
    bool loaded() const { return m_loaded; }

private:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> entries;
    };
    QString m_path;
    QList<Section> m_sections;
    bool m_loaded = false;
};
