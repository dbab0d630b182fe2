// Number fields as a Chinese input method in full-width mode feeds them: by
// keys, by input-method commits and by paste, with their length and range.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "scripted_prompt.h"
#include "widgets/number_fields.h"

namespace {
enum class Entry { Keys, Commit, Paste };
const char* const kEntryNames[] = {"keys", "input-method commit", "paste"};

void enter(QLineEdit* edit, Entry how, const QString& text)
{
    switch (how) {
    case Entry::Keys:
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, c.unicode() < 128 ? c.toUpper().unicode() : 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(edit, &press);
        }
        break;
    case Entry::Commit: {
        QInputMethodEvent e;
        e.setCommitString(text);
        QCoreApplication::sendEvent(edit, &e);
        break;
    }
    case Entry::Paste:
        QApplication::clipboard()->setText(text);
        QTest::keySequence(edit, QKeySequence::Paste);
        break;
    }
}
}  // namespace

// Full-width digits and point come in as ASCII whichever way they are entered;
// anything else is refused with a beep; the field holds 10 whole digits and 4
// decimals at most.
TEST(NumberFields, FullWidthDigitsFromKeysCommitsAndPaste)
{
    ScriptedPrompt prompt;
    SetPrompts(&prompt);
    struct Case {
        const char* typed;  // UTF-8
        const char* shown;
        bool beeps;
        bool whole = true;  // a commit or paste of it is taken whole
    };
    const Case cases[] = {
        {"１００", "100", false},
        {"１２．５", "12.5", false},
        {"３。２５", "3.25", false},             // the ideographic full stop as the point
        {"12.5", "12.5", false},
        {"１２ａ", "12", true, false},
        {"-5", "5", true, false},
        {"12345678901", "1234567890", false, false},  // the 11th whole digit does not fit
        {"1.23456", "1.2345", false, false},          // nor a 5th decimal
    };
    for (int how = 0; how < 3; ++how) {
        for (const Case& c : cases) {
            // A commit or paste that does not fit is refused whole; a paste with a
            // wrong character too.
            const Entry entry = static_cast<Entry>(how);
            if (entry != Entry::Keys && !c.whole && (entry == Entry::Paste || !c.beeps))
                continue;
            SCOPED_TRACE(std::string(kEntryNames[how]) + ": " + c.typed);
            QLineEdit edit;
            MakeNumberField(&edit, true);
            prompt.clear();
            enter(&edit, static_cast<Entry>(how), QString::fromUtf8(c.typed));
            EXPECT_EQ(edit.text(), QString::fromUtf8(c.shown));
            if (c.beeps)
                EXPECT_GT(prompt.beeps, 0);
        }
    }
    SetPrompts(nullptr);
}

// The parse before a value is used: at and past the field's limits.
TEST(NumberFields, ReadFieldNumberAtAndPastTheLimits)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"9999999999.9999", true, 9999999999.9999},
        {"９９９９９９９９９９", true, 9999999999},
        {"10000000000", false, 0},
        {"999999999999999", false, 0},
        {"0.00001", false, 0},
        {"", false, 0},
        {".", false, 0},
    };
    for (const Case& c : cases) {
        const FieldNumber n = ReadFieldNumber(QString::fromUtf8(c.text), QStringLiteral("储值金额"));
        EXPECT_EQ(n.ok, c.ok) << c.text;
        EXPECT_DOUBLE_EQ(n.value, c.value) << c.text;
        if (!c.ok)
            EXPECT_EQ(n.error, QStringLiteral("储值金额不正确！")) << c.text;
    }
    QLineEdit edit;
    MakeNumberField(&edit, true);
    EXPECT_EQ(edit.maxLength(), 15);
}
