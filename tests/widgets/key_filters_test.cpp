// The settings key filters, Enter moving the focus, defaults on leaving a
// field, and the one number parse that runs before a save.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "app/prompt.h"
#include "scripted_prompt.h"
#include "widgets/number_fields.h"

namespace {

// Kind picks the filter a case installs: Decimal takes digits and at most one point, Digit takes
// digits only, as the cases below show.
enum class Kind { Decimal, Digit };

// One keystroke on a fresh field: the field starts with before, selected whole when selectAll is
// set, and after the key must hold after, with exactly one beep counted when beep is set and none
// otherwise.
struct KeyCase {
    const char* name;
    Kind kind;
    QString before;
    bool selectAll;
    // 0 for the full-width cases, whose characters have no Qt key of their own, so the filter must
    // go by text alone.
    int key;                      // Qt::Key
    Qt::KeyboardModifiers mods;
    QString text;                 // the key's text as the keyboard gives it
    QString after;
    bool beep;
};

// Each test routes prompts to its own ScriptedPrompt so beeps can be counted; TearDown unhooks it
// before the fixture, and the prompt with it, is destroyed.
class KeyFilters : public ::testing::Test {
protected:
    void SetUp() override { SetPrompts(&prompt); }
    void TearDown() override { SetPrompts(nullptr); }
    ScriptedPrompt prompt;
};

// Both events go straight to the edit with sendEvent, so the filter sees them without the window
// being shown or the edit having focus.
void press(QLineEdit* edit, int key, Qt::KeyboardModifiers mods, const QString& text)
{
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(edit, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(edit, &up);
}

}  // namespace

TEST_F(KeyFilters, TypedKeysByField)
{
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const KeyCase cases[] = {
        {"point judged on the whole text, not the selection", Kind::Decimal, "1.5", true, Qt::Key_Period, none, ".", "1.5", true},
        {"digit replaces the selection", Kind::Decimal, "1.5", true, Qt::Key_2, none, "2", "2", false},
        {"first point passes", Kind::Decimal, "12", false, Qt::Key_Period, none, ".", "12.", false},
        {"second point refused", Kind::Decimal, "1.", false, Qt::Key_Period, none, ".", "1.", true},
        {"letter refused", Kind::Decimal, "1", false, Qt::Key_A, none, "a", "1", true},
        {"minus refused", Kind::Decimal, "1", false, Qt::Key_Minus, none, "-", "1", true},
        {"blank refused", Kind::Decimal, "1", false, Qt::Key_Space, none, " ", "1", true},
        {"full-width digit read as ASCII", Kind::Decimal, "1", false, 0, none, QStringLiteral("５"), "15", false},
        {"full-width point read as ASCII", Kind::Decimal, "1", false, 0, none, QStringLiteral("．"), "1.", false},
        {"backspace passes", Kind::Decimal, "12", false, Qt::Key_Backspace, none, "\b", "1", false},
        {"digit field refuses a point", Kind::Digit, "", false, Qt::Key_Period, none, ".", "", true},
        {"digit field refuses a point after digits", Kind::Digit, "12", false, Qt::Key_Period, none, ".", "12", true},
        {"digit field takes digits", Kind::Digit, "12", false, Qt::Key_3, none, "3", "123", false},
        {"digit field takes full-width digits", Kind::Digit, "", false, 0, none, QStringLiteral("７"), "7", false},
        {"Ctrl+V refused", Kind::Decimal, "1", false, Qt::Key_V, ctrl, "v", "1", true},
        {"Ctrl+V refused (control character)", Kind::Digit, "1", false, Qt::Key_V, ctrl, QString(QChar(22)), "1", true},
        {"Ctrl+C refused", Kind::Digit, "1", false, Qt::Key_C, ctrl, "c", "1", true},
        {"Ctrl+X refused, nothing cut", Kind::Decimal, "15", true, Qt::Key_X, ctrl, "x", "15", true},
        {"Left passes", Kind::Decimal, "1", false, Qt::Key_Left, none, "", "1", false},
        {"Delete passes", Kind::Digit, "12", true, Qt::Key_Delete, none, "", "", false},
        {"Tab passes", Kind::Decimal, "1", false, Qt::Key_Tab, none, "\t", "1", false},
    };
    // Digits that either filter would take, so a Ctrl+V that did paste would show as "1999" rather
    // than the expected "1".
    QApplication::clipboard()->setText(QStringLiteral("999"));
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window and edit for every case, so no text, selection or filter carries over; the
        // edit is owned by the window and freed with it.
        QWidget window;
        auto* edit = new QLineEdit(&window);
        if (c.kind == Kind::Decimal)
            DecimalKeyFilter(edit);
        else
            DigitKeyFilter(edit);
        edit->setText(c.before);
        if (c.selectAll)
            edit->selectAll();
        // Beeps are counted from here, so each case sees only its own.
        prompt.clear();
        press(edit, c.key, c.mods, c.text);
        EXPECT_EQ(edit->text(), c.after);
        EXPECT_EQ(prompt.beeps, c.beep ? 1 : 0);
    }
}

// A commit of "１２．５元" keeps the full-width digits and point as ASCII, drops the trailing character
// and beeps once for the whole commit.
TEST_F(KeyFilters, InputMethodCommitsAreFilteredAndProgramTextIsNot)
{
    QLineEdit edit;
    DecimalKeyFilter(&edit);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("１２．５元"));
    QApplication::sendEvent(&edit, &commit);
    EXPECT_EQ(edit.text(), "12.5");
    EXPECT_EQ(prompt.beeps, 1);

    // setText does not pass through the filter, yet the maxLength set when the filter was
    // installed stays.
    edit.setText(QStringLiteral("a.b.c"));  // set by the program: not filtered
    EXPECT_EQ(edit.text(), "a.b.c");
    EXPECT_EQ(edit.maxLength(), kNumberFieldMaxLength);
}

// Only an empty or all-blank field gets the default on losing focus; "." is left as typed even
// though it is no number.
TEST_F(KeyFilters, ExitDefaultFillsOnlyABlankField)
{
    struct Case {
        QString typed;
        QString after;
    };
    const Case cases[] = {{"   ", "0"}, {"", "0"}, {".", "."}, {"12", "12"}};
    for (const Case& c : cases) {
        QLineEdit edit;
        ExitDefault(&edit, QStringLiteral("0"));
        edit.setText(c.typed);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&edit, &out);
        EXPECT_EQ(edit.text(), c.after) << c.typed.toStdString();
    }
}

// Return and keypad Enter each move the focus one field along the chain.
TEST_F(KeyFilters, EnterMovesAlongTheChainAndNeverFurther)
{
    QWidget window;
    auto* lay = new QVBoxLayout(&window);
    QLineEdit* a = new QLineEdit(&window);
    QLineEdit* b = new QLineEdit(&window);
    QLineEdit* c = new QLineEdit(&window);
    for (QLineEdit* e : {a, b, c})
        lay->addWidget(e);
    EnterMovesFocus({a, b, c});
    window.show();
    // Needed for hasFocus to report true while the test is not the system's active window.
    QApplication::setActiveWindow(&window);
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_TRUE(b->hasFocus());
    QTest::keyClick(b, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(c->hasFocus());
    bool returned = false;
    // On the last field the focus stays and returnPressed still reaches the edit, so a form can
    // act on Enter there.
    QObject::connect(c, &QLineEdit::returnPressed, [&] { returned = true; });
    QTest::keyClick(c, Qt::Key_Return);  // the last field: no moving on
    EXPECT_TRUE(c->hasFocus());
    EXPECT_TRUE(returned);
}

// wholeOnly refuses "1.5" but takes "10.0"; a point needs digits on both sides, no sign or
// exponent, at most 4 decimals ("1.23456" fails) and no 14-digit whole part.
TEST(FieldNumberParse, AcceptsPlainNumbersOnly)
{
    struct Case {
        QString text;
        bool wholeOnly;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"12", false, true, 12},
        {" 0.5 ", false, true, 0.5},
        {QStringLiteral("１２．５"), false, true, 12.5},
        {"10.0", true, true, 10},
        {"1.5", true, false, 0},
        {".", false, false, 0},
        {"1.", false, false, 0},
        {".5", false, false, 0},
        {"-1", false, false, 0},
        {"1e3", false, false, 0},
        {"abc", false, false, 0},
        {"", false, false, 0},
        {"1.23456", false, false, 0},
        {"12345678901234", false, false, 0},
    };
    for (const Case& c : cases) {
        const FieldNumber n = ReadFieldNumber(c.text, QStringLiteral("数量"), c.wholeOnly);
        EXPECT_EQ(n.ok, c.ok) << c.text.toStdString();
        if (c.ok)
            EXPECT_DOUBLE_EQ(n.value, c.value) << c.text.toStdString();
        else
            EXPECT_EQ(n.error, "数量不正确！");
    }
}

// A stock shown from the database may be below zero; nothing else takes a sign.
TEST(FieldNumberParse, AStockShownFromTheDatabaseMayBeNegative)
{
    struct Case {
        QString text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"-5", true, -5},
        {" -2.5 ", true, -2.5},
        {QStringLiteral("－３"), true, -3},
        {"12", true, 12},
        {"-", false, 0},
        {"--5", false, 0},
        {"+5", false, 0},
        {"-5.", false, 0},
        {"5-", false, 0},
    };
    for (const Case& c : cases) {
        // The fourth argument lets one leading minus through, ASCII or full-width; "-" alone,
        // "--5", "+5", "-5." and a trailing minus still fail.
        const FieldNumber n = ReadFieldNumber(c.text, QStringLiteral("商品数量"), false, true);
        EXPECT_EQ(n.ok, c.ok) << c.text.toStdString();
        // Every case with a minus is read again without the flag below and must fail, so the sign
        // is taken only when asked for.
        if (c.ok)
            EXPECT_DOUBLE_EQ(n.value, c.value) << c.text.toStdString();
        else
            EXPECT_EQ(n.error, "商品数量不正确！");
        // Without the flag no sign is taken.
        if (c.text.contains(QLatin1Char('-')) || c.text.contains(QChar(0xFF0D)))
            EXPECT_FALSE(ReadFieldNumber(c.text, QStringLiteral("商品数量")).ok) << c.text.toStdString();
    }
}
