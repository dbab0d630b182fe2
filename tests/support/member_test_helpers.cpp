/*
 * Test helpers for the member tests: two functions seed rows through DataModule5, and the rest
 * drive widgets the way an operator would. TypeInto edits a named line edit, AnswerPayment queues
 * work for the next modal dialog through WorkModal, and ShowMemberPage builds a sized window that
 * holds a TFrmHYGL page. AnswerPayment must run before the statement that opens the dialog.
 */
#include "member_test_helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "data/data_module.h"
#include "members/member_page.h"
#include "modal.h"

void AddMemberLevel()
{
    ASSERT_NO_THROW(DataModule5->Exec(
        QStringLiteral("INSERT INTO zkk (id, kmc, zkl, sx, xx) VALUES ('01', '普通会员', 0.95, 0, 100)")));
}

void AddStoredValueTiers()
{
    ASSERT_NO_THROW(DataModule5->Exec(QStringLiteral("INSERT INTO czk (id, kmc, yhzl, yhl, ljxf, zhje, yhzlid) VALUES "
                                                     "('T1', '存一百送十', '存款优惠', '1.1', 0, 0, 1), "
                                                     "('T2', '消费返现', '消费金额转现金', '', 100, 10, 2), "
                                                     "('T3', '十次卡', '计次卡', '', 100, 10, 3)")));
}

void TypeInto(QWidget* form, const char* name, const QString& text)
{
    auto* e = Child<QLineEdit>(form, name);
    // Child has already failed the test when the edit is missing, so there is only nothing left to
    // do.
    if (!e)
        return;
    e->setFocus();
    e->selectAll();
    // The old text is selected and then erased with a single Backspace, so the new text never gets
    // appended to it.
    QTest::keyClick(e, Qt::Key_Backspace);
    // A single code point of 128 or more switches to insert, so "张三" arrives whole while "00123"
    // is typed key by key.
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 128;
    if (ascii)
        QTest::keyClicks(e, text);
    else
        e->insert(text);
}

void AnswerPayment(Qt::Key key, QString* due)
{
    WorkModal([key, due](QWidget* pay) {
        // The amount due is read before the key press, because the key may close the dialog.
        if (due)
            *due = Child<QLabel>(pay, "bsSkinStdLabel2")->text();
        QTest::keyClick(pay, key);
    });
}

TFrmHYGL* ShowMemberPage(std::unique_ptr<QWidget>& host)
{
    host = std::make_unique<QWidget>();
    host->resize(1000, 600);
    new QVBoxLayout(host.get());
    auto* page = new TFrmHYGL(nullptr, host.get());
    host->show();
    return page;
}
