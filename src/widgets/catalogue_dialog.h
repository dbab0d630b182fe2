#pragma once
// The add/modify protocol between a catalogue page and its dialog, built once
// for every catalogue of the settings.
//
// A dialog has Action1 "关闭(F4)" (close, nothing saved), Action2 "保存(F5)" (the
// add save) and Action3 "保存(F5)" (the modify save); its save button
// bsSkinXFormButton1 runs Action2 until the page switches the dialog to modify
// a row, after which the button and F5 run Action3 and Action2 is gone. Modify
// mode shows the dialog's bound fields (laid over the plain ones) filled from
// the row, keyed by the row's original key.
#include <QDialog>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "data/catalogue_save.h"
#include "data/formats.h"

class QAction;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class CatalogueDialog : public QDialog {
    Q_OBJECT
public:
    ~CatalogueDialog() override;

    // Switches to modifying the row whose key is originalKey: rebinds the save
    // button and F5 to Action3, drops Action2, shows the bound fields and lets
    // the dialog fill them (LoadRow). Call before the dialog is shown.
    void BeginModify(const QString& originalKey);
    bool IsModify() const { return m_modify; }
    QString OriginalKey() const { return m_key; }
    // Whether the row turned out changed or deleted at another counter (a
    // save refused or failed for it, or the row gone when the dialog opened):
    // the list the dialog was opened from no longer shows what is stored.
    bool ListStale() const { return m_listStale; }

    QAction* Action1 = nullptr;
    QAction* Action2 = nullptr;
    QAction* Action3 = nullptr;
    QPushButton* bsSkinXFormButton1 = nullptr;  // 保存(F5)
    QPushButton* bsSkinXFormButton2 = nullptr;  // 关闭(F4)

public slots:
    void Action1Execute();
    virtual void Action2Execute() = 0;
    virtual void Action3Execute() = 0;

protected:
    CatalogueDialog(QWidget* owner, const QString& caption, const char* objectName);

    // The dialog's fields go here, above the button row.
    QVBoxLayout* Body() const { return m_body; }
    // A bound field laid exactly over plain in its grid cell; hidden until
    // modify mode, where it replaces plain.
    QLineEdit* AddBoundField(QGridLayout* grid, QLineEdit* plain, const char* objectName);
    // Fills the bound fields from the row named by OriginalKey(), and keeps the
    // row as read (SetLoaded) for the save to write only what changed.
    virtual void LoadRow() {}
    void SetLoaded(const QVariantMap& row) { m_loaded = row; }
    // The row as the dialog read it, by column name; none when it was gone then.
    const std::optional<QVariantMap>& Loaded() const { return m_loaded; }
    // Modify mode's first step: when the row was gone when the dialog opened,
    // shows "操作失败，数据未保存：" + goneText and returns false.
    bool CheckLoaded(const QString& goneText);

    // A refused check: shows text (title "错误", information icon), puts the
    // focus on focus when given, and returns false. The dialog stays open.
    bool Refuse(const QString& text, QWidget* focus = nullptr);
    // Shows what a save that did not commit came to: a refusal as a check
    // message, a failure as "操作失败，数据未保存：" + the error (title "错误").
    // Returns whether the save was committed.
    bool Report(const SaveResult& result, QWidget* focus = nullptr);
    // After a committed add: "输入成功！" (title "提示"), ResultFlag 1, close.
    void FinishAdd();
    // After a committed modify: ResultFlag 1, close.
    void FinishModify();

    void keyPressEvent(QKeyEvent* e) override;
    // The first field (top, then left) takes the focus when the dialog opens.
    void showEvent(QShowEvent* e) override;

private:
    void saveClicked();
    QVBoxLayout* m_body = nullptr;
    QList<QPair<QLineEdit*, QLineEdit*>> m_bound;
    bool m_modify = false;
    bool m_listStale = false;
    QString m_key;
    std::optional<QVariantMap> m_loaded;
};

// Page side of the protocol. Add: ResultFlag 0, run the dialog modally,
// destroy it; returns whether it saved (reload the list when it did).
bool RunCatalogueAdd(CatalogueDialog* dialog);
// Modify: as add, with the dialog switched to modify the row of originalKey.
// Returns whether the page's list is to be read again: the dialog saved, or
// found the row changed or deleted at another counter (most pages reload
// their list afterwards in any case).
bool RunCatalogueModify(CatalogueDialog* dialog, const QString& originalKey);
// The shared number parse of a field before a save, read into the exact
// type. A blank field reads as emptyDefault when one is given (the default it
// would get on leaving). mayBeNegative: a stock shown from the database (see
// ReadFieldNumber). On refusal shows the message (title "错误"), puts the
// focus on the field and returns false.
bool CheckFieldMoney(QLineEdit* edit, const QString& caption, Money* out, const QString& emptyDefault = {},
                     bool wholeOnly = false, bool mayBeNegative = false);

// "操作失败，数据未保存：" + error under the title "错误".
void ShowSaveFailure(QWidget* parent, const QString& error);
// A single write of a page (a delete) that must change a row: when it changes
// none (another counter deleted the row) it fails with whatIsGone (a GoneText).
// On failure shows "操作失败，数据未保存：" + the error and returns false.
bool RunWrite(QWidget* parent, const QString& sql, const QVariantList& values, const QString& whatIsGone);
// The delete question "你确信要删除吗？" (title "提示", OK/Cancel, 取消 focused).
bool ConfirmDelete(QWidget* parent);
