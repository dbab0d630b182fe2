// Program body: branding, data module, main window, login, receipt holder.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/branding.h"
#include "app/shared_values.h"
#include "data/data_module.h"
#include "shell/login_dialog.h"
#include "shell/main_window.h"
#include "widgets/guarded_application.h"
#include "widgets/message_box_ui.h"
#include "consumption/receipt_preview_form.h"

int main(int argc, char** argv)
{
    // An exception no handler caught is shown and the program goes on.
    GuardedApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // Standard button texts (确定/取消) in Chinese.
    QTranslator qtbase;
    if (qtbase.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtbase);
    InstallRealPrompts();

    const QString programDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    EnsureInitFile(programDir);
    LoadInitParams(programDir, SoftInfo);

    TDataModule5 dataModule;
    DataModule5 = &dataModule;
    if (!dataModule.DataModuleCreate(programDir))
        return 1;  // "无法链接到数据库" was shown; no operator can log in

    TForm1 mainWindow;
    Form1 = &mainWindow;
    FormLogin = new TFormLogin(&mainWindow);
    EnsureReceiptPreview();
    mainWindow.show();
    const int rc = app.exec();
    delete fpreview;
    fpreview = nullptr;
    return rc;
}
