#pragma once
#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeView;

// Backup (BackupMode "0") and restore (BackupMode "1") of the database: a
// drive, a folder and, for a restore, a file of that folder.
class TFrmDataBackUp : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDataBackUp(QWidget* parent = nullptr);

    QString BackupAppDir;
    // The folder the folder list stands on.
    QString CurrentFolder() const { return m_folder; }
    // Moves the folder list (and so the file list) to folder.
    void OpenFolder(const QString& folder);

    // Backup into folder under today's name; fullName gets the file's path.
    bool SaveDatabaseAsDateTime(const QString& folder, QString* fullName = nullptr);
    // Restore from the file chosen in the file list.
    bool BackDatabaseByDateTime();

public slots:
    void FormShow();
    void DriveComboBox1Change();
    void DirectoryListBox1Change();
    void bsSkinXFormButton2Click();  // 确定
    void bsSkinXFormButton8Click();  // 取消

protected:
    void showEvent(QShowEvent* e) override;

private:
    void readFiles();

    QLabel* bsSkinStdLabel1;
    QComboBox* DriveComboBox1;
    QTreeView* DirectoryListBox1;
    QFileSystemModel* m_dirs;
    QListWidget* FileListBox1;
    QPushButton* bsSkinXFormButton2;
    QPushButton* bsSkinXFormButton8;
    QString m_folder;
    bool m_shown = false;
    bool m_ending = false;
};
