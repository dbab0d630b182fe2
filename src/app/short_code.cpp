#include "app/short_code.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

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

QString toLatin(icu::Transliterator& t, QChar c)
{
    icu::UnicodeString s(static_cast<UChar>(c.unicode()));
    t.transliterate(s);
    std::string out;
    s.toUTF8String(out);
    return QString::fromStdString(out).trimmed();
}

bool isHan(QChar c) { return c.script() == QChar::Script_Han; }
}  // namespace

QString MakeShortCode(const QString& name)
{
    static std::unique_ptr<icu::Transliterator> t = makeTransliterator();
    if (!t) {
        ShowMessage(nullptr, QStringLiteral("错误"), QStringLiteral("动态库装载失败，请确认软件完整性！"),
                    PromptIcon::None);
        return {};
    }
    QString code;
    for (const QChar c : name) {
        if (c.unicode() < 128) {
            if (c.isLetterOrNumber())
                code += c.toUpper();
        } else if (isHan(c)) {
            // One character at a time: each is one syllable.
            const QString latin = toLatin(*t, c);
            if (!latin.isEmpty() && latin.at(0).isLetter())
                code += latin.at(0).toUpper();
        }
    }
    return code;
}
