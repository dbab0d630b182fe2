/*
 * Lets the operator pick a drive, a folder and, for a restore, a .db file of that folder. It then
 * either backs the database up into the folder or restores from the chosen file, as BackupMode
 * selects. OpenFolder and the change slots keep the drive box, the folder tree over a
 * QFileSystemModel and the file list in step, and m_folder holds the folder the file list shows.
 * On first show the BACKUP folder under AppDir is opened, after being created if needed. A restore
 * that succeeds or leaves no connection ends the application.
 */
#include "shell/backup_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/clock.h"
#include "app/prompt.h"
#include "app/shared_values.h"
#include "data/data_module.h"
#include "shell/database_maintenance.h"
#include "shell/login_dialog.h"
#include "widgets/form_helpers.h"
#include "widgets/form_placement.h"

TFrmDataBackUp::TFrmDataBackUp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmDataBackUp"));
    PrepareModalForm(this);
    setModal(true);

    bsSkinStdLabel1 = new QLabel(this);
    bsSkinStdLabel1->setObjectName(QStringLiteral("bsSkinStdLabel1"));
    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    // Only valid, ready volumes are listed. Item data holds the root path that OpenFolder matches
    // on, while the text shows it with native separators.
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (v.isValid() && v.isReady())
            DriveComboBox1->addItem(QDir::toNativeSeparators(v.rootPath()), v.rootPath());
    }

    m_dirs = new QFileSystemModel(this);
    // The tree lists folders and drives only, without "." and "..". The loop below hides every
    // column but the name.
    m_dirs->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_dirs->setReadOnly(true);
    DirectoryListBox1 = new QTreeView(this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setModel(m_dirs);
    DirectoryListBox1->setHeaderHidden(true);
    for (int c = 1; c < m_dirs->columnCount(); ++c)
        DirectoryListBox1->hideColumn(c);

    FileListBox1 = new QListWidget(this);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    FileListBox1->setSelectionMode(QAbstractItemView::SingleSelection);

    bsSkinXFormButton2 = PlainButton(QStringLiteral("确定"), "bsSkinXFormButton2", this);
    bsSkinXFormButton8 = PlainButton(QStringLiteral("取消"), "bsSkinXFormButton8", this);

    auto* left = new QVBoxLayout;
    left->addWidget(DriveComboBox1);
    left->addWidget(DirectoryListBox1, 1);
    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 3);
    lists->addWidget(FileListBox1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bsSkinXFormButton2);
    buttons->addWidget(bsSkinXFormButton8);
    auto* root = new QVBoxLayout(this);
    root->addWidget(bsSkinStdLabel1);
    root->addLayout(lists, 1);
    root->addLayout(buttons);
    resize(560, 380);

    connect(DriveComboBox1, &QComboBox::currentIndexChanged, this, &TFrmDataBackUp::DriveComboBox1Change);
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TFrmDataBackUp::DirectoryListBox1Change);
    // The folder model loads in the background: show the folder once its
    // parents are read.
    connect(m_dirs, &QFileSystemModel::directoryLoaded, this, [this] {
        const QModelIndex index = m_dirs->index(m_folder);
        if (!index.isValid())
            return;
        // OpenFolder has already set m_folder and read its files, so the selection signal is
        // blocked to keep DirectoryListBox1Change from reading them again.
        const QSignalBlocker block(DirectoryListBox1->selectionModel());
        DirectoryListBox1->setCurrentIndex(index);
        // After the view has laid out the rows just loaded.
        QTimer::singleShot(0, this, [this] {
            DirectoryListBox1->scrollTo(DirectoryListBox1->currentIndex(), QAbstractItemView::PositionAtCenter);
        });
    });
    connect(bsSkinXFormButton2, &QPushButton::clicked, this, &TFrmDataBackUp::bsSkinXFormButton2Click);
    connect(bsSkinXFormButton8, &QPushButton::clicked, this, &TFrmDataBackUp::bsSkinXFormButton8Click);
}

void TFrmDataBackUp::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // m_shown makes FormShow run only on the first show, so showing the dialog again keeps the
    // folder the operator moved to.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmDataBackUp::FormShow()
{
    BackupAppDir = AppDir;
    // BackupMode "1" means restore; any other value means backup.
    bsSkinStdLabel1->setText(BackupMode == QLatin1String("1") ? QStringLiteral("请选择要进行数据恢复的目录及文件")
                                                              : QStringLiteral("请选择数据备份的目录"));
    // The folder name is appended without a separator, so an AppDir of "/data/" gives
    // "/data/BACKUP".
    const QString backupDir = BackupAppDir + QStringLiteral("BACKUP");
    if (QFileInfo(backupDir).isDir() || QDir().mkpath(backupDir))
        OpenFolder(backupDir);
}

void TFrmDataBackUp::OpenFolder(const QString& folder)
{
    const QString path = QDir(folder).absolutePath();
    // The drive box shows the volume that holds the folder.
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < DriveComboBox1->count(); ++i) {
        const QString rootPath = DriveComboBox1->itemData(i).toString();
        const QString prefix = rootPath.endsWith(QLatin1Char('/')) ? rootPath : rootPath + QLatin1Char('/');
        if ((path == rootPath || path.startsWith(prefix)) && rootPath.size() > bestLength) {
            best = i;
            bestLength = rootPath.size();
        }
    }
    if (best >= 0) {
        // Without the blocker, changing the index would call DriveComboBox1Change and reopen the
        // drive's root in place of folder.
        const QSignalBlocker block(DriveComboBox1);
        DriveComboBox1->setCurrentIndex(best);
        const QString rootPath = DriveComboBox1->itemData(best).toString();
        // The model starts loading the volume in the background, and the tree's root becomes that
        // volume.
        m_dirs->setRootPath(rootPath);
        DirectoryListBox1->setRootIndex(m_dirs->index(rootPath));
    }
    // m_folder is set even while the index is still invalid, so the directoryLoaded handler can
    // select the folder later. readFiles reads the disk directly, so the file list is filled at
    // once.
    m_folder = path;
    const QModelIndex index = m_dirs->index(path);
    if (index.isValid()) {
        const QSignalBlocker block(DirectoryListBox1->selectionModel());
        DirectoryListBox1->setCurrentIndex(index);
        DirectoryListBox1->expand(index);
        DirectoryListBox1->scrollTo(index, QAbstractItemView::PositionAtCenter);
    }
    readFiles();
}

void TFrmDataBackUp::DriveComboBox1Change()
{
    // A new drive opens at its root; an item without a root path is ignored.
    const QString rootPath = DriveComboBox1->currentData().toString();
    if (!rootPath.isEmpty())
        OpenFolder(rootPath);
}

void TFrmDataBackUp::DirectoryListBox1Change()
{
    const QModelIndex current = DirectoryListBox1->currentIndex();
    if (!current.isValid())
        return;
    // Only a click in the tree reaches here, because every programmatic selection is made with the
    // signal blocked.
    m_folder = m_dirs->filePath(current);
    readFiles();
}

void TFrmDataBackUp::readFiles()
{
    // The list holds only files matching *.db, sorted by name. An empty m_folder leaves it empty.
    FileListBox1->clear();
    if (m_folder.isEmpty())
        return;
    FileListBox1->addItems(QDir(m_folder).entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name));
}

bool TFrmDataBackUp::SaveDatabaseAsDateTime(const QString& folder, QString* fullName)
{
    // The file name comes from today's date through BackupFileName.
    const QString name = BackupFileName(Today());
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        // A folder that vanished: the program's own backup folder is made
        // again for the next try; this backup fails.
        QDir().mkpath(AppDir + QStringLiteral("BACKUP"));
        return false;
    }
    const QString target = QDir(folder).absoluteFilePath(name);
    // fullName is filled before the overwrite question, so the caller gets the path even when the
    // backup is declined or fails.
    if (fullName)
        *fullName = target;
    // Answering No returns false, which the confirm handler reports as a failed backup.
    if (QFileInfo::exists(target) &&
        !ConfirmYesNo(this, QStringLiteral("警告"),
                      QStringLiteral("发现相同文件名的数据库文件(") + QDir::toNativeSeparators(target) +
                          QStringLiteral(")\n是否覆盖?"),
                      PromptIcon::Warning))
        return false;
    // The copy is taken from the path DataModule5 reports.
    return WriteBackup(DataModule5->DatabasePath(), target);
}

bool TFrmDataBackUp::BackDatabaseByDateTime()
{
    QListWidgetItem* item = FileListBox1->currentItem();
    // The file list needs an item that is selected, not merely current.
    if (!item || !item->isSelected()) {
        ShowMessage(this, QStringLiteral("提示"), QStringLiteral("请选择一个可以恢复的数据库"));
        return false;
    }
    // The source is the selected name joined to m_folder. The results not listed here (Refused,
    // InUse, CopyFailed, ReplaceFailed) return false and leave the application running.
    switch (RestoreDatabase(DataModule5, QDir(m_folder).absoluteFilePath(item->text()))) {
    case RestoreResult::Restored:
        return true;
    case RestoreResult::ReopenFailed:
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("在关闭数据库的时候出错"));
        m_ending = true;  // no connection left: the program cannot go on
        return false;
    default:
        return false;
    }
}

void TFrmDataBackUp::bsSkinXFormButton2Click()
{
    if (BackupMode != QLatin1String("1")) {
        // After a backup succeeds the file list is read again, so the new file appears in it.
        if (SaveDatabaseAsDateTime(m_folder)) {
            readFiles();
            ShowMessage(this, QStringLiteral("提示"), QStringLiteral("数据备份成功！"));
        } else {
            ShowMessage(this, QStringLiteral("错误"), QStringLiteral("数据备份失败！"));
        }
        return;
    }
    if (BackDatabaseByDateTime()) {
        readFiles();
        ShowMessage(this, QStringLiteral("提示"), QStringLiteral("数据恢复成功\n请重新运行程序!"));
        // A successful restore also ends the application, like a failed reopen.
        m_ending = true;
    } else {
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("数据恢复失败!"));
    }
    if (m_ending) {
        // Every form must start again on the restored file (or on none).
        TerminateApplication();
        accept();
    }
}

// Cancelling rejects the dialog without backing up or restoring anything.
void TFrmDataBackUp::bsSkinXFormButton8Click() { reject(); }
