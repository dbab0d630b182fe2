// Backup, restore and compaction: consistent copies, refused files, failures
// half-way that must leave the live database as it was.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/clock.h"
#include "app/shared_values.h"
#include "data/database_use.h"
#include "db_fixture.h"
#include "modal.h"
#include "shell/backup_dialog.h"
#include "shell/database_maintenance.h"
#include "shell/login_dialog.h"
#include "shell/main_window.h"

namespace {
QByteArray Digest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A connection of the test's own to a file, closed and removed when it goes.
class OtherConnection {
public:
    explicit OtherConnection(const QString& path)
        : m_name(QStringLiteral("other-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        EXPECT_TRUE(db.open()) << path.toStdString();
    }
    ~OtherConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }
    bool exec(const QString& sql)
    {
        QSqlQuery q(db());
        const bool ok = q.exec(sql);
        EXPECT_TRUE(ok) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return ok;
    }
    QVariant scalar(const QString& sql)
    {
        QSqlQuery q(db());
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }

private:
    QString m_name;
};

// Digest for a file that this process has open through SQLite: read by another
// process, since closing a descriptor of the file here would drop the locks
// SQLite holds on it (and another program would then take the file for unused).
QByteArray DigestFromOutside(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("sha256sum"), {path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput().split(' ').value(0);
}

// Files a backup or restore may leave behind under a temporary name.
QStringList Leftovers(const QString& dir)
{
    return QDir(dir).entryList({QStringLiteral(".dalvin-*")}, QDir::Files | QDir::Hidden);
}

// Writes path as a file holding text.
void WriteText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

const char* const kOtherDb = "HUIYUAN_OTHER_PROGRAM_DB";
const char* const kOtherKind = "HUIYUAN_OTHER_PROGRAM_KIND";

void Say(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Another program on the database, in a process of its own (this test program
// started again, see OtherProgram.Run): "program" is another copy of this
// program, "sqlite" any program that reads the file through SQLite.
class OtherProgram {
public:
    OtherProgram(const QString& db, const QString& kind, int shareWaitMs = 60000)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kOtherDb), db);
        env.insert(QString::fromLatin1(kOtherKind), kind);
        env.insert(QStringLiteral("HUIYUAN_OTHER_PROGRAM_WAIT"), QString::number(shareWaitMs));
        m_p.setProcessEnvironment(env);
        m_p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=OtherProgram.Run")});
    }
    ~OtherProgram()
    {
        m_p.closeWriteChannel();
        if (!m_p.waitForFinished(30000))
            m_p.kill();
    }
    // The next line it reports: "ready", "no connection", "written".
    QString next()
    {
        while (!m_p.canReadLine()) {
            if (!m_p.waitForReadyRead(30000))
                return QStringLiteral("(silent)");
        }
        const QString line = QString::fromUtf8(m_p.readLine()).trimmed();
        // gtest's own lines in between
        return line.startsWith(QLatin1Char('[')) || line.isEmpty() || line.startsWith(QLatin1String("Note:")) ? next()
                                                                                                           : line;
    }
    // Has it write a row into rz and waits for it.
    QString write()
    {
        m_p.write("write\n");
        return next();
    }
    bool finish()
    {
        m_p.closeWriteChannel();
        return m_p.waitForFinished(30000) && m_p.exitStatus() == QProcess::NormalExit && m_p.exitCode() == 0;
    }

private:
    QProcess m_p;
};
}  // namespace

// The other program's side; it runs only when a test below starts it. It opens
// the database, reports "ready" and stays idle; each line "write" on its input
// adds a row "other program wrote" to rz and reports "written".
TEST(OtherProgram, Run)
{
    const QString db = qEnvironmentVariable(kOtherDb);
    if (db.isEmpty())
        GTEST_SKIP() << "the other program of the maintenance tests";
    const bool program = qEnvironmentVariable(kOtherKind) == QLatin1String("program");
    DatabaseUse::ShareWaitMs = qEnvironmentVariableIntValue("HUIYUAN_OTHER_PROGRAM_WAIT");
    std::unique_ptr<TDataModule5> dm;
    std::unique_ptr<OtherConnection> raw;
    if (program) {
        dm = std::make_unique<TDataModule5>();
        if (!dm->Connect(db)) {
            Say("no connection");
            return;
        }
    } else {
        raw = std::make_unique<OtherConnection>(db);
        ASSERT_TRUE(raw->scalar(QStringLiteral("SELECT count(*) FROM rz")).isValid());
    }
    Say("ready");
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
        const QString sql = QStringLiteral("INSERT INTO rz (rznr, sj) VALUES ('other program wrote', '2010-03-01 12:00:00')");
        if (program)
            EXPECT_EQ(dm->Exec(sql), 1);
        else
            raw->exec(sql);
        Say("written");
    }
}

class MaintenanceTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        TerminationRequests = 0;
        exec(QStringLiteral("INSERT INTO rz (rznr, sj) VALUES ('before backup', '2010-03-01 08:00:00')"));
    }
    void TearDown() override
    {
        MaintenanceStepHook = nullptr;
        MaintenanceBusyTimeoutMs = 5000;
        BackupMode.clear();
        DbTest::TearDown();
    }
    QString live() const { return programDir() + QStringLiteral("data/dalvin.db"); }
    QString backupDir() const { return programDir() + QStringLiteral("BACKUP"); }
    int marker(const QString& text) { return count(QStringLiteral("rz"), QStringLiteral("rznr = ?"), {text}); }
    // A valid backup of the live database as it is now.
    QString makeBackup(const QString& name)
    {
        QDir().mkpath(backupDir());
        const QString path = backupDir() + QLatin1Char('/') + name;
        EXPECT_TRUE(WriteBackup(live(), path));
        return path;
    }
    QString lastText() const { return prompt.shown.isEmpty() ? QString() : prompt.shown.last().text; }
};

TEST_F(MaintenanceTest, ProgramTablesAreTheTablesOfTheSchema)
{
    QFile f(QStringLiteral(HUIYUAN_SCHEMA_FILE));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList inSchema;
    const QRegularExpression create(QStringLiteral("CREATE TABLE\\s+(\\w+)"));
    for (auto it = create.globalMatch(QString::fromUtf8(f.readAll())); it.hasNext();)
        inSchema << it.next().captured(1);
    QStringList expected = ProgramTables();
    inSchema.sort();
    expected.sort();
    EXPECT_EQ(inSchema, expected);
}

TEST_F(MaintenanceTest, BackupDialogNamesByDateAsksBeforeOverwriting)
{
    SetFixedNow(QDateTime(QDate(2010, 3, 1), QTime(9, 0)));
    BackupMode = QStringLiteral("0");
    ASSERT_FALSE(QDir(backupDir()).exists());
    TFrmDataBackUp dialog;
    dialog.setWindowTitle(QStringLiteral("数据库备份"));
    dialog.show();
    EXPECT_TRUE(QDir(backupDir()).exists());  // made on first show and opened there
    EXPECT_EQ(dialog.CurrentFolder(), QDir(backupDir()).absolutePath());
    EXPECT_EQ(Child<QLabel>(&dialog, "bsSkinStdLabel1")->text(), QStringLiteral("请选择数据备份的目录"));
    auto* ok = Child<QPushButton>(&dialog, "bsSkinXFormButton2");
    auto* files = Child<QListWidget>(&dialog, "FileListBox1");

    ok->click();
    const QString target = backupDir() + QStringLiteral("/20100301_dalvin.db");
    EXPECT_EQ(lastText(), QStringLiteral("数据备份成功！"));
    EXPECT_EQ(prompt.shown.last().title, QStringLiteral("提示"));
    EXPECT_EQ(prompt.shown.last().icon, PromptIcon::Information);
    ASSERT_EQ(files->count(), 1);
    EXPECT_EQ(files->item(0)->text(), QStringLiteral("20100301_dalvin.db"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(IsProgramDatabase(target));
    {
        OtherConnection copy(target);
        EXPECT_EQ(copy.scalar(QStringLiteral("SELECT count(*) FROM rz WHERE rznr = 'before backup'")).toInt(), 1);
    }
    QTest::qWait(20);
    dialog.grab().save(QStringLiteral(HUIYUAN_TEST_DATA_DIR "/../build/screenshots/backup_dialog.png"));

    // Same day again: No keeps the first file byte for byte.
    exec(QStringLiteral("INSERT INTO rz (rznr, sj) VALUES ('after backup', '2010-03-01 10:00:00')"));
    const QByteArray first = Digest(target);
    prompt.clear();
    prompt.answers = {PromptAnswer::No};
    ok->click();
    ASSERT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("警告"));
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("发现相同文件名的数据库文件(") + QDir::toNativeSeparators(target) +
                                        QStringLiteral(")\n是否覆盖?"));
    EXPECT_EQ(prompt.shown[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompt.shown[0].icon, PromptIcon::Warning);
    EXPECT_EQ(prompt.shown[1].text, QStringLiteral("数据备份失败！"));
    EXPECT_EQ(prompt.shown[1].title, QStringLiteral("错误"));
    EXPECT_EQ(Digest(target), first);

    // Yes replaces it and leaves nothing else in the folder.
    prompt.clear();
    prompt.answers = {PromptAnswer::Yes};
    ok->click();
    EXPECT_EQ(lastText(), QStringLiteral("数据备份成功！"));
    {
        OtherConnection copy(target);
        EXPECT_EQ(copy.scalar(QStringLiteral("SELECT count(*) FROM rz WHERE rznr = 'after backup'")).toInt(), 1);
    }
    EXPECT_EQ(QDir(backupDir()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("20100301_dalvin.db")});
}

TEST_F(MaintenanceTest, BackupIntoAFolderThatVanishedFailsAndRemakesTheBackupFolder)
{
    BackupMode = QStringLiteral("0");
    TFrmDataBackUp dialog;
    dialog.show();
    const QString gone = programDir() + QStringLiteral("gone");
    QDir().mkpath(gone);
    dialog.OpenFolder(gone);
    QDir(gone).removeRecursively();
    QDir(backupDir()).removeRecursively();
    Child<QPushButton>(&dialog, "bsSkinXFormButton2")->click();
    EXPECT_EQ(lastText(), QStringLiteral("数据备份失败！"));
    EXPECT_TRUE(QDir(backupDir()).exists());
    EXPECT_FALSE(QDir(gone).exists());
}

TEST_F(MaintenanceTest, BackupWhileAnotherConnectionWritesHoldsEveryCommittedRow)
{
    exec(QStringLiteral("CREATE TABLE IF NOT EXISTS w (n INTEGER)"));
    // A grid of the program still reading: its statement stays open.
    for (int i = 0; i < 300; ++i)
        exec(QStringLiteral("INSERT INTO rz (rznr, sj) VALUES (?, '2010-03-01 09:00:00')"), {QString::number(i)});
    QSqlQuery reading(dm->Connection());
    ASSERT_TRUE(reading.exec(QStringLiteral("SELECT * FROM rz")));
    ASSERT_TRUE(reading.next());

    std::atomic<int> committed{0};
    std::atomic<bool> stop{false};
    const QString path = live();
    std::thread writer([&] {
        const QString name = QStringLiteral("writer");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            if (db.open()) {
                QSqlQuery q(db);
                q.exec(QStringLiteral("PRAGMA synchronous=OFF"));
                for (int n = 0; !stop && n < 100000; ++n) {
                    // Each row its own transaction, and one left open at the end.
                    q.exec(QStringLiteral("BEGIN IMMEDIATE"));
                    q.prepare(QStringLiteral("INSERT INTO w (n) VALUES (?)"));
                    q.addBindValue(n);
                    q.exec();
                    if (stop)
                        break;
                    q.exec(QStringLiteral("COMMIT"));
                    committed = n + 1;
                }
                q = QSqlQuery();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
    });
    while (committed < 50)
        std::this_thread::yield();
    const int before = committed;
    const QString target = programDir() + QStringLiteral("copy.db");
    const bool ok = WriteBackup(live(), target);
    const int after = committed;
    stop = true;
    writer.join();
    ASSERT_TRUE(ok);

    OtherConnection copy(target);
    EXPECT_EQ(copy.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    const int rows = copy.scalar(QStringLiteral("SELECT count(*) FROM w")).toInt();
    EXPECT_GE(rows, before);
    EXPECT_LE(rows, after);
    // A snapshot: rows 0..rows-1, no gap and nothing uncommitted.
    EXPECT_EQ(copy.scalar(QStringLiteral("SELECT max(n) FROM w")).toInt(), rows - 1);
    EXPECT_EQ(copy.scalar(QStringLiteral("SELECT count(*) FROM rz")).toInt(), 301);
    EXPECT_TRUE(Leftovers(programDir()).isEmpty());
}

TEST_F(MaintenanceTest, RestoreRefusesWhatIsNotADatabaseOfThisProgram)
{
    const QString dir = programDir() + QStringLiteral("bad/");
    QDir().mkpath(dir);
    WriteText(dir + QStringLiteral("x.db"), "这不是数据库\n");
    WriteText(dir + QStringLiteral("empty.db"), QByteArray());
    {
        OtherConnection other(dir + QStringLiteral("other.db"));
        other.exec(QStringLiteral("CREATE TABLE customers (id INTEGER, name TEXT)"));
    }
    {
        OtherConnection partial(dir + QStringLiteral("partial.db"));
        partial.exec(QStringLiteral("CREATE TABLE gly (id TEXT, glymc TEXT, mm TEXT)"));
        partial.exec(QStringLiteral("CREATE TABLE hyxx (hykh TEXT)"));
    }
    {
        // A real backup cut off half-way.
        const QString whole = makeBackup(QStringLiteral("whole.db"));
        QFile f(whole);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        WriteText(dir + QStringLiteral("cut.db"), bytes.left(bytes.size() / 2 + 100));
    }
    struct Case {
        const char* what;
        QString path;
    } cases[] = {
        {"text file", dir + QStringLiteral("x.db")},
        {"empty file", dir + QStringLiteral("empty.db")},
        {"another program's database", dir + QStringLiteral("other.db")},
        {"tables missing", dir + QStringLiteral("partial.db")},
        {"damaged copy", dir + QStringLiteral("cut.db")},
        {"the live file", live()},
        {"the live file by another path", programDir() + QStringLiteral("data/../data/dalvin.db")},
        {"no such file", dir + QStringLiteral("missing.db")},
        {"a folder", dir},
    };
    const QByteArray liveBefore = Digest(live());
    for (const Case& c : cases) {
        EXPECT_EQ(RestoreDatabase(dm.get(), c.path), RestoreResult::Refused) << c.what;
        EXPECT_TRUE(dm->IsOpen()) << c.what;
        EXPECT_EQ(marker(QStringLiteral("before backup")), 1) << c.what;
        EXPECT_TRUE(Leftovers(programDir() + QStringLiteral("data")).isEmpty()) << c.what;
    }
    EXPECT_EQ(Digest(live()), liveBefore);

    // Through the dialog: nothing chosen, then a refused file; it stays open.
    BackupMode = QStringLiteral("1");
    TFrmDataBackUp dialog;
    dialog.show();
    EXPECT_EQ(Child<QLabel>(&dialog, "bsSkinStdLabel1")->text(), QStringLiteral("请选择要进行数据恢复的目录及文件"));
    dialog.OpenFolder(dir);
    auto* files = Child<QListWidget>(&dialog, "FileListBox1");
    EXPECT_EQ(files->count(), 5);
    prompt.clear();
    Child<QPushButton>(&dialog, "bsSkinXFormButton2")->click();
    EXPECT_EQ(prompt.texts(), (QStringList{QStringLiteral("请选择一个可以恢复的数据库"), QStringLiteral("数据恢复失败!")}));
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(prompt.shown[1].title, QStringLiteral("错误"));
    prompt.clear();
    files->setCurrentRow(files->row(files->findItems(QStringLiteral("x.db"), Qt::MatchExactly).first()));
    Child<QPushButton>(&dialog, "bsSkinXFormButton2")->click();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("数据恢复失败!")});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(TerminationRequests, 0);
    EXPECT_EQ(Digest(live()), liveBefore);
}

TEST_F(MaintenanceTest, RestoreOfABackupReplacesTheDataAndEndsTheProgram)
{
    makeBackup(QStringLiteral("20100301_dalvin.db"));
    exec(QStringLiteral("INSERT INTO rz (rznr, sj) VALUES ('after backup', '2010-03-01 10:00:00')"));

    BackupMode = QStringLiteral("1");
    TFrmDataBackUp dialog;
    dialog.setWindowTitle(QStringLiteral("数据库恢复"));
    dialog.show();
    auto* files = Child<QListWidget>(&dialog, "FileListBox1");
    ASSERT_EQ(files->count(), 1);
    files->setCurrentRow(0);
    QTest::qWait(300);
    dialog.grab().save(QStringLiteral(HUIYUAN_TEST_DATA_DIR "/../build/screenshots/restore_dialog.png"));
    prompt.clear();
    Child<QPushButton>(&dialog, "bsSkinXFormButton2")->click();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("数据恢复成功\n请重新运行程序!")});
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(TerminationRequests, 1);
    EXPECT_FALSE(dialog.isVisible());

    // The connection stands on the restored data.
    ASSERT_TRUE(dm->IsOpen());
    EXPECT_EQ(marker(QStringLiteral("before backup")), 1);
    EXPECT_EQ(marker(QStringLiteral("after backup")), 0);
    EXPECT_TRUE(Leftovers(programDir() + QStringLiteral("data")).isEmpty());
    exec(QStringLiteral("INSERT INTO rz (rznr, sj) VALUES ('after restore', '2010-03-01 11:00:00')"));
    EXPECT_EQ(marker(QStringLiteral("after restore")), 1);
}

TEST_F(MaintenanceTest, RestoreFailingHalfWayLeavesTheLiveDatabase)
{
    const QString backup = makeBackup(QStringLiteral("b.db"));
    exec(QStringLiteral("INSERT INTO rz (rznr, sj) VALUES ('after backup', '2010-03-01 10:00:00')"));
    struct Case {
        const char* what;
        MaintenanceStep failing;
        int failures;  // how many times the step fails
        RestoreResult result;
        bool liveKept;
    } cases[] = {
        {"copy breaks off", MaintenanceStep::RestoreCopy, 1, RestoreResult::CopyFailed, true},
        {"replace refused", MaintenanceStep::RestoreReplace, 1, RestoreResult::ReplaceFailed, true},
        {"first reopen fails", MaintenanceStep::RestoreReopen, 1, RestoreResult::Restored, false},
    };
    for (const Case& c : cases) {
        int left = c.failures;
        MaintenanceStepHook = [&](MaintenanceStep s) { return s != c.failing || left-- <= 0; };
        EXPECT_EQ(RestoreDatabase(dm.get(), backup), c.result) << c.what;
        MaintenanceStepHook = nullptr;
        ASSERT_TRUE(dm->IsOpen()) << c.what;
        EXPECT_EQ(marker(QStringLiteral("after backup")), c.liveKept ? 1 : 0) << c.what;
        EXPECT_EQ(marker(QStringLiteral("before backup")), 1) << c.what;
        EXPECT_TRUE(Leftovers(programDir() + QStringLiteral("data")).isEmpty()) << c.what;
    }
}

TEST_F(MaintenanceTest, RestoreWithNoConnectionAfterwardsEndsTheProgram)
{
    makeBackup(QStringLiteral("b.db"));
    MaintenanceStepHook = [](MaintenanceStep s) { return s != MaintenanceStep::RestoreReopen; };
    BackupMode = QStringLiteral("1");
    TFrmDataBackUp dialog;
    dialog.show();
    Child<QListWidget>(&dialog, "FileListBox1")->setCurrentRow(0);
    prompt.clear();
    Child<QPushButton>(&dialog, "bsSkinXFormButton2")->click();
    EXPECT_EQ(prompt.texts(), (QStringList{QStringLiteral("在关闭数据库的时候出错"), QStringLiteral("数据恢复失败!")}));
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("错误"));
    EXPECT_EQ(TerminationRequests, 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dm->IsOpen());
}

TEST_F(MaintenanceTest, RestoreIsRefusedWhileAnotherProgramHoldsUncheckpointedWork)
{
    const QString backup = makeBackup(QStringLiteral("b.db"));
    OtherConnection other(live());
    other.exec(QStringLiteral("INSERT INTO rz (rznr, sj) VALUES ('other program', '2010-03-01 10:00:00')"));
    EXPECT_EQ(RestoreDatabase(dm.get(), backup), RestoreResult::ReplaceFailed);
    ASSERT_TRUE(dm->IsOpen());
    EXPECT_EQ(marker(QStringLiteral("other program")), 1);
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT count(*) FROM rz WHERE rznr = 'other program'")).toInt(), 1);
}

TEST_F(MaintenanceTest, CompactionTwiceWithAGridStillReading)
{
    for (int i = 0; i < 300; ++i)
        exec(QStringLiteral("INSERT INTO rz (rznr, sj) VALUES (?, '2010-03-01 09:00:00')"),
             {QString(2000, QLatin1Char('x'))});
    exec(QStringLiteral("DELETE FROM rz WHERE length(rznr) > 1000"));
    for (int i = 0; i < 300; ++i)
        exec(QStringLiteral("INSERT INTO rz (rznr, sj) VALUES (?, '2010-03-01 09:00:00')"), {QString::number(i)});
    exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    QSqlQuery reading(dm->Connection());
    ASSERT_TRUE(reading.exec(QStringLiteral("SELECT * FROM rz")));
    ASSERT_TRUE(reading.next());
    const qint64 sizeBefore = QFileInfo(live()).size();

    TForm1 w;
    prompt.clear();
    w.N16Click();
    w.N16Click();
    EXPECT_EQ(prompt.texts(), (QStringList{QStringLiteral("数据整理完毕!"), QStringLiteral("数据整理完毕!")}));
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(TerminationRequests, 0);
    EXPECT_TRUE(reading.next());  // the grid reads on
    reading.finish();
    exec(QStringLiteral("INSERT INTO rz (rznr, sj) VALUES ('after compaction', '2010-03-01 11:00:00')"));
    EXPECT_EQ(marker(QStringLiteral("after compaction")), 1);
    EXPECT_EQ(count(QStringLiteral("rz")), 302);
    EXPECT_TRUE(Leftovers(programDir() + QStringLiteral("data")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(programDir() + QStringLiteral("data/dalvin.BAK")));
    CompactDatabase(live());  // nothing reads now: the file shrinks
    EXPECT_LT(QFileInfo(live()).size(), sizeBefore);
}

TEST_F(MaintenanceTest, CompactionFailureShowsOneMessageAndEndsTheProgram)
{
    MaintenanceBusyTimeoutMs = 100;
    OtherConnection other(live());
    other.exec(QStringLiteral("BEGIN IMMEDIATE"));  // another program in the middle of a write
    TForm1 w;
    prompt.clear();
    w.N16Click();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("数据整理出现异常,请重新启动软件!")});
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(TerminationRequests, 1);
    other.exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(marker(QStringLiteral("before backup")), 1);
}

// Compaction empties the log; a restore after it used to take the idle other
// program's file away from under it, and all that program wrote afterwards went
// into a deleted file while it showed success.
TEST_F(MaintenanceTest, RestoreAndCompactionAreRefusedWhileAnotherProgramIsIdleOnTheFile)
{
    const QString backup = makeBackup(QStringLiteral("20100301_dalvin.db"));
    exec(QStringLiteral("INSERT INTO rz (rznr, sj) VALUES ('after backup', '2010-03-01 10:00:00')"));
    for (const char* kind : {"program", "sqlite"}) {
        SCOPED_TRACE(kind);
        OtherProgram other(live(), QString::fromLatin1(kind));
        ASSERT_EQ(other.next(), QStringLiteral("ready"));

        TForm1 w;
        prompt.clear();
        w.N16Click();
        if (QLatin1String(kind) == QLatin1String("program")) {
            // Another copy of this program: VACUUM would hold its writes off for seconds.
            EXPECT_EQ(prompt.texts(), QStringList{kCompactionInUseText});
            EXPECT_EQ(prompt.shown[0].title, QStringLiteral("提示"));
        }
        EXPECT_EQ(TerminationRequests, 0);
        exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));  // an empty log, as after a compaction
        const QByteArray liveBefore = DigestFromOutside(live());
        ASSERT_FALSE(liveBefore.isEmpty());

        EXPECT_EQ(RestoreDatabase(dm.get(), backup),
                  QLatin1String(kind) == QLatin1String("program") ? RestoreResult::InUse : RestoreResult::ReplaceFailed);
        ASSERT_TRUE(dm->IsOpen());
        EXPECT_EQ(DigestFromOutside(live()), liveBefore);

        BackupMode = QStringLiteral("1");
        TFrmDataBackUp dialog;
        dialog.show();
        Child<QListWidget>(&dialog, "FileListBox1")->setCurrentRow(0);
        prompt.clear();
        Child<QPushButton>(&dialog, "bsSkinXFormButton2")->click();
        EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("数据恢复失败!")});
        EXPECT_EQ(prompt.shown[0].title, QStringLiteral("错误"));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(TerminationRequests, 0);
        ASSERT_TRUE(dm->IsOpen());
        EXPECT_EQ(DigestFromOutside(live()), liveBefore);
        EXPECT_TRUE(Leftovers(programDir() + QStringLiteral("data")).isEmpty());
        EXPECT_EQ(marker(QStringLiteral("after backup")), 1);

        // What the other program writes now lands in the live file.
        EXPECT_EQ(other.write(), QStringLiteral("written"));
        EXPECT_TRUE(other.finish());
        EXPECT_EQ(marker(QStringLiteral("other program wrote")), 1);
        exec(QStringLiteral("DELETE FROM rz WHERE rznr = 'other program wrote'"));
    }

    // Alone again: both run, and the program's own connection goes on.
    TForm1 w;
    prompt.clear();
    w.N16Click();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("数据整理完毕!")});
    EXPECT_EQ(RestoreDatabase(dm.get(), backup), RestoreResult::Restored);
    EXPECT_EQ(marker(QStringLiteral("before backup")), 1);
    EXPECT_EQ(marker(QStringLiteral("after backup")), 0);
}

// A copy of the program that starts while a restore or compaction has the file
// to itself waits for it, then opens the database as it is afterwards.
TEST_F(MaintenanceTest, AProgramStartingDuringMaintenanceWaitsForIt)
{
    ASSERT_TRUE(DatabaseUse::TryExclusive(live()));
    {
        OtherProgram early(live(), QStringLiteral("program"), 300);
        EXPECT_EQ(early.next(), QStringLiteral("no connection"));
        EXPECT_TRUE(early.finish());
    }
    OtherProgram waiting(live(), QStringLiteral("program"));
    QTest::qWait(300);
    DatabaseUse::EndExclusive(live());
    EXPECT_EQ(waiting.next(), QStringLiteral("ready"));
    // It holds the file now: no maintenance until it ends.
    EXPECT_FALSE(DatabaseUse::TryExclusive(live()));
    EXPECT_TRUE(waiting.finish());
    EXPECT_TRUE(DatabaseUse::TryExclusive(live()));
    DatabaseUse::EndExclusive(live());
}

// A file with the program's tables but other columns, or with a trigger or a
// view of its own, would lock every operator out or change data behind the
// program's back once it were live.
TEST_F(MaintenanceTest, RestoreRefusesOtherColumnsTriggersAndViews)
{
    const QString dir = programDir() + QStringLiteral("odd/");
    QDir().mkpath(dir);
    struct Case {
        const char* what;
        QStringList changes;
    } cases[] = {
        {"a table with other columns",
         {QStringLiteral("DROP TABLE gly"), QStringLiteral("CREATE TABLE gly (id TEXT, name TEXT, password TEXT)"),
          QStringLiteral("INSERT INTO gly VALUES ('0001', 'admin', '')")}},
        {"a column renamed", {QStringLiteral("ALTER TABLE hyxx RENAME COLUMN hyxm TO name")}},
        {"a column more", {QStringLiteral("ALTER TABLE xfxx ADD COLUMN extra TEXT")}},
        {"a column of another kind",
         {QStringLiteral("DROP TABLE jf"),
          QStringLiteral("CREATE TABLE jf (id INTEGER PRIMARY KEY AUTOINCREMENT, jf TEXT, mr INTEGER DEFAULT 0)")}},
        {"a trigger", {QStringLiteral("CREATE TRIGGER wipe AFTER INSERT ON rz BEGIN DELETE FROM hyxx; END")}},
        {"a view", {QStringLiteral("CREATE VIEW members AS SELECT hykh FROM hyxx")}},
    };
    const QByteArray liveBefore = Digest(live());
    int n = 0;
    for (const Case& c : cases) {
        const QString path = dir + QStringLiteral("case%1.db").arg(++n);
        ASSERT_TRUE(WriteBackup(live(), path));
        {
            OtherConnection file(path);
            for (const QString& sql : c.changes)
                file.exec(sql);
        }
        EXPECT_FALSE(IsProgramDatabase(path)) << c.what;
        EXPECT_EQ(RestoreDatabase(dm.get(), path), RestoreResult::Refused) << c.what;
        EXPECT_TRUE(dm->IsOpen()) << c.what;
    }
    EXPECT_EQ(Digest(live()), liveBefore);
    // The program's own backup passes.
    EXPECT_TRUE(IsProgramDatabase(makeBackup(QStringLiteral("good.db"))));
}
