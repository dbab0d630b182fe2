#pragma once
// File and folder choosers, replaceable in tests like the prompt.
#include <QString>

class QWidget;

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual QString openFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QString saveFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QString folder(QWidget* parent, const QString& caption, const QString& dir) = 0;
    // A save chooser that does not ask about an existing file: the caller asks
    // its own question. proposed may hold a file name.
    virtual QString saveFileOwnQuestion(QWidget* parent, const QString& caption, const QString& proposed,
                                        const QString& filter)
    {
        return saveFile(parent, caption, proposed, filter);
    }
};

FileDialogs& Dialogs();
void SetDialogs(FileDialogs* d);      // tests; nullptr restores the real one
void SetRealDialogs(FileDialogs* d);  // registered by the form library at start-up
