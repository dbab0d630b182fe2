/*
 * Builds short codes with an ICU transliterator that turns Han into Latin and then into ASCII.
 * MakeShortCode walks the name and gathers consecutive Han characters into runs for runInitials.
 * It keeps ASCII letters and digits, upper-cased, and drops everything else.
 */
#include "app/short_code.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <QStringList>
#include <memory>

#include "app/prompt.h"

namespace {
std::unique_ptr<icu::Transliterator> makeTransliterator()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(icu::Transliterator::createInstance(
        icu::UnicodeString::fromUTF8("Han-Latin; Latin-ASCII"), UTRANS_FORWARD, status));
    if (U_FAILURE(status))
        return nullptr;
    return t;
}

QString toLatin(icu::Transliterator& t, const QString& text)
{
    icu::UnicodeString s(reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
    t.transliterate(s);
    std::string out;
    s.toUTF8String(out);
    return QString::fromStdString(out);
}

bool isHan(QChar c) { return c.script() == QChar::Script_Han; }

// Initials of a run of Han characters. The run is read as a whole so that words
// get their usual reading (重庆 is "chong qing", not "zhong qing").
QString runInitials(icu::Transliterator& t, const QString& run)
{
    const QStringList syllables = toLatin(t, run).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString code;
    // With one syllable per character, the word reading of the whole run is used. Otherwise each
    // character is transliterated on its own, so each still gives at most one initial.
    if (syllables.size() == run.size()) {
        for (const QString& s : syllables)
            if (s.at(0).isLetter())
                code += s.at(0).toUpper();
        return code;
    }
    for (const QChar c : run) {
        const QString latin = toLatin(t, QString(c)).trimmed();
        if (!latin.isEmpty() && latin.at(0).isLetter())
            code += latin.at(0).toUpper();
    }
    return code;
}
}  // namespace

QString MakeShortCode(const QString& name)
{
    // Created once. If creation failed, every call shows the load error and returns an empty code.
    static std::unique_ptr<icu::Transliterator> t = makeTransliterator();
    if (!t) {
        ShowMessage(nullptr, QStringLiteral("错误"), QStringLiteral("动态库装载失败，请确认软件完整性！"),
                    PromptIcon::None);
        return {};
    }
    QString code;
    QString run;
    for (const QChar c : name) {
        if (isHan(c)) {
            run += c;
            continue;
        }
        if (!run.isEmpty()) {
            code += runInitials(*t, run);
            run.clear();
        }
        // Letters outside ASCII that are not Han, such as accented Latin, are dropped here.
        if (c.unicode() < 128 && c.isLetterOrNumber())
            code += c.toUpper();
    }
    // A name that ends in Han characters still has its last run pending after the loop.
    if (!run.isEmpty())
        code += runInitials(*t, run);
    return code;
}
