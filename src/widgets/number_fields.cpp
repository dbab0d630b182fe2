/*
 * Keeps text fields to numbers. KeyFilter sits on a QLineEdit as an event filter parented to it:
 * it turns full-width digits into ASCII, refuses with a beep each character its mode forbids, and
 * lets plain ASCII keys reach the field and its validator. MakeNumberField and MakeMoneyField add
 * a regular-expression validator that bounds the whole and decimal digits. DecimalKeyFilter and
 * DigitKeyFilter add only the filter, which in those modes also blocks clipboard and Ctrl keys.
 * ReadFieldNumber checks and converts the finished text, and CheckFieldNumber reports a bad value
 * to the operator.
 */
#include "widgets/number_fields.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <algorithm>

#include "app/prompt.h"

QString NormalizeDigits(const QString& text)
{
    QString out = text;
    // Each character is mapped one to one, so the length and positions stay the same: "１２．５"
    // becomes "12.5".
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= 0xFF10 && u <= 0xFF19)
            c = QChar(u'0' + (u - 0xFF10));
        else if (u == 0xFF0E || u == 0x3002)  // full-width point; the ideographic full stop some input methods give for "."
            c = QLatin1Char('.');
    }
    return out;
}

namespace {

// Number takes digits only and NumberDecimal takes one point. Decimal and Digit behave like these
// but also refuse clipboard and Ctrl keys.
enum class FilterMode { Number, NumberDecimal, Decimal, Digit };

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

class KeyFilter : public QObject {
public:
    KeyFilter(QLineEdit* edit, FilterMode mode) : QObject(edit), m_edit(edit), m_mode(mode) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_edit)
            return false;
        if (event->type() == QEvent::InputMethod)
            return inputMethod(static_cast<QInputMethodEvent*>(event));
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        // settings is true for Decimal and Digit, the two modes that refuse the clipboard and
        // Ctrl+letter keys.
        const bool settings = m_mode == FilterMode::Decimal || m_mode == FilterMode::Digit;
        const bool clip = ke->matches(QKeySequence::Paste) || ke->matches(QKeySequence::Copy) ||
                          ke->matches(QKeySequence::Cut);
        if (settings && (clip || (ke->modifiers() & Qt::ControlModifier && !ke->text().isEmpty()))) {
            Beep();
            return true;
        }
        if (!settings && ke->matches(QKeySequence::Paste)) {
            // Pasted text goes through the validator; full-width digits first become ASCII.
            m_edit->insert(NormalizeDigits(QApplication::clipboard()->text().trimmed()));
            return true;
        }
        // Remaining shortcuts (Ctrl+A, Ctrl+Z and the like) are left to the field.
        if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QString t = ke->text();
        if (t.isEmpty() || !t.at(0).isPrint())
            return false;  // Backspace, arrows, Tab, Enter, function keys
        return accept(t);
    }

private:
    bool takes(QChar c, const QString& pending) const
    {
        if (isDigit(c))
            return true;
        // Number and Digit refuse the point, and so do all modes for every other non-digit
        // character.
        if (c != QLatin1Char('.') || m_mode == FilterMode::Digit || m_mode == FilterMode::Number)
            return false;
        const QString text = m_edit->text();
        // pending is what was already taken from the same chunk, so "1.2.3" keeps only its first
        // point.
        if (pending.contains(QLatin1Char('.')))
            return false;
        if (m_mode == FilterMode::Decimal)
            return !text.contains(QLatin1Char('.'));
        // In NumberDecimal a second point is allowed when the selection it replaces holds the
        // existing one.
        return !text.contains(QLatin1Char('.')) || m_edit->selectedText().contains(QLatin1Char('.'));
    }

    // The characters of text the field takes, full-width digits made ASCII; a
    // beep when any is refused.
    QString takenPart(const QString& text)
    {
        const QString t = NormalizeDigits(text);
        QString ok;
        bool refused = false;
        for (QChar c : t) {
            if (takes(c, ok))
                ok += c;
            else
                refused = true;
        }
        if (refused)
            Beep();
        return ok;
    }

    // Takes typed or committed text: returns true when the event was handled here.
    bool accept(const QString& raw)
    {
        const QString ok = takenPart(raw);
        // Consuming the event when nothing was taken drops the key, after takenPart has already
        // beeped.
        if (ok.isEmpty())
            return true;
        // ASCII that is taken whole goes to QLineEdit itself, which applies the validator and max
        // length.
        if (ok == raw)
            return false;  // plain ASCII: the field takes it itself
        m_edit->insert(ok);
        return true;
    }

    bool inputMethod(QInputMethodEvent* e)
    {
        // An event without committed text (composition still going on) goes on to the field
        // unchanged.
        if (e->commitString().isEmpty())
            return false;
        const QString ok = takenPart(e->commitString());
        if (!ok.isEmpty())
            m_edit->insert(ok);
        // The event is consumed even when nothing was taken, so refused input-method text never
        // reaches the field.
        e->accept();
        return true;
    }

    QLineEdit* m_edit;
    FilterMode m_mode;
};

class EnterFilter : public QObject {
public:
    EnterFilter(QObject* parent, QWidget* next) : QObject(parent), m_next(next) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        // Return and Enter are consumed even without a next widget, so they never reach a default
        // button.
        if (m_next)
            m_next->setFocus(Qt::TabFocusReason);
        return true;
    }

private:
    QWidget* m_next;
};

class ExitDefaultFilter : public QObject {
public:
    ExitDefaultFilter(QLineEdit* edit, QString def) : QObject(edit), m_edit(edit), m_default(std::move(def)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_edit && event->type() == QEvent::FocusOut && m_edit->text().trimmed().isEmpty())
            m_edit->setText(m_default);
        // Returning false lets the field still get its focus-out event.
        return false;
    }

private:
    QLineEdit* m_edit;
    QString m_default;
};

void install(QLineEdit* edit, FilterMode mode, int maxLength = kNumberFieldMaxLength)
{
    // The filter is a child of the field, so it is deleted with it.
    edit->installEventFilter(new KeyFilter(edit, mode));
    edit->setMaxLength(maxLength);
}

void makeNumberField(QLineEdit* edit, bool decimals, int wholeDigits, int maxLength)
{
    install(edit, decimals ? FilterMode::NumberDecimal : FilterMode::Number, maxLength);
    const QString whole = QStringLiteral("\\d{0,%1}").arg(wholeDigits);
    // With wholeDigits 3 the pattern is \d{0,3}(\.\d{0,4})?, which allows an empty field and a
    // trailing point while typing and refuses "1234" or a fifth decimal.
    const QRegularExpression re(decimals ? whole + QStringLiteral("(\\.\\d{0,4})?") : whole);
    edit->setValidator(new QRegularExpressionValidator(re, edit));
}

}  // namespace

void MakeNumberField(QLineEdit* edit, bool decimals)
{
    makeNumberField(edit, decimals, kNumberFieldWholeDigits, kNumberFieldMaxLength);
}

void MakeMoneyField(QLineEdit* edit) { makeNumberField(edit, true, kMoneyFieldWholeDigits, kMoneyFieldMaxLength); }

void DecimalKeyFilter(QLineEdit* edit) { install(edit, FilterMode::Decimal); }

void DigitKeyFilter(QLineEdit* edit) { install(edit, FilterMode::Digit); }

void EnterMovesFocus(const QList<QWidget*>& chain)
{
    // Each widget except the last gets a filter; the last one keeps its own Enter behaviour.
    for (int i = 0; i + 1 < chain.size(); ++i)
        chain.at(i)->installEventFilter(new EnterFilter(chain.at(i), chain.at(i + 1)));
}

void ExitDefault(QLineEdit* edit, const QString& defaultText)
{
    // The default text fills the field only when focus leaves it blank or holding only spaces.
    edit->installEventFilter(new ExitDefaultFilter(edit, defaultText));
}

FieldNumber ReadFieldNumber(const QString& text, const QString& caption, bool wholeOnly, bool mayBeNegative)
{
    FieldNumber r;
    r.text = NormalizeDigits(text).trimmed();
    // The minus is replaced only at the start, and only when negative numbers are allowed; without
    // that flag a leading minus fails the pattern.
    if (mayBeNegative && r.text.startsWith(QChar(0xFF0D)))  // the full-width minus
        r.text.replace(0, 1, QLatin1Char('-'));
    // Unlike the field validator, this pattern needs at least one digit before the point and at
    // least one after it, so "5." and ".5" are rejected here.
    static const QRegularExpression re(
        QStringLiteral("^\\d{1,%1}(\\.\\d{1,4})?$").arg(kNumberFieldWholeDigits));
    static const QRegularExpression signedRe(
        QStringLiteral("^-?\\d{1,%1}(\\.\\d{1,4})?$").arg(kNumberFieldWholeDigits));
    bool ok = (mayBeNegative ? signedRe : re).match(r.text).hasMatch();
    if (ok) {
        r.value = r.text.toDouble(&ok);
        // For whole-only numbers a point is allowed when the fraction is zero: "12.0" passes and
        // "12.5" fails.
        if (wholeOnly && r.text.contains(QLatin1Char('.')) && r.value != static_cast<double>(static_cast<long long>(r.value)))
            ok = false;
    }
    r.ok = ok;
    if (!ok) {
        // On failure the value is 0 and error carries the caption, so callers can show it as it
        // is.
        r.value = 0;
        r.error = caption + QStringLiteral("不正确！");
    }
    return r;
}

bool CheckFieldNumber(QLineEdit* edit, const QString& caption, double* value, bool wholeOnly)
{
    const FieldNumber n = ReadFieldNumber(edit->text(), caption, wholeOnly);
    // On failure the message is shown and focus goes back to the field; *value is left untouched.
    if (!n.ok) {
        ShowMessage(edit->window(), QStringLiteral("错误"), n.error, PromptIcon::Information);
        edit->setFocus();
        return false;
    }
    // value may be null when only validation is wanted.
    if (value)
        *value = n.value;
    return true;
}

int ShownSpinValue(const QSpinBox* box)
{
    // A blank spin box reads as its minimum raised to at least 0: minimum -5 gives 0 and minimum 2
    // gives 2.
    if (box->cleanText().trimmed().isEmpty())
        return std::max(0, box->minimum());
    return box->value();
}
