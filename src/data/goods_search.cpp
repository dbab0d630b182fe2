/*
 * Chooses between name and code matching for a goods search by converting the raw text to GB18030
 * with ICU and testing its last two bytes; the prefix is always the trimmed text. If the converter
 * cannot be opened or the conversion fails, the local 8-bit encoding is used instead.
 */
#include "data/goods_search.h"

#include <unicode/ucnv.h>

#include <QByteArray>
#include <memory>

namespace {
// The last two bytes of the text in GB18030 (fewer for a short text).
QByteArray lastBytes(const QString& text)
{
    if (text.isEmpty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    UConverter* conv = ucnv_open("GB18030", &status);
    if (U_FAILURE(status) || !conv)
        return text.toLocal8Bit().right(2);
    std::unique_ptr<UConverter, void (*)(UConverter*)> guard(conv, ucnv_close);
    const auto* src = reinterpret_cast<const UChar*>(text.utf16());
    // GB18030 needs at most four bytes for each UTF-16 unit, plus some slack.
    QByteArray out(text.size() * 4 + 4, Qt::Uninitialized);
    const int32_t n = ucnv_fromUChars(conv, out.data(), out.size(), src, text.size(), &status);
    if (U_FAILURE(status))
        return text.toLocal8Bit().right(2);
    out.truncate(n);
    return out.right(2);
}
}  // namespace

GoodsSearchRule NameOrCodeRule(const QString& rawText)
{
    GoodsSearchRule r;
    r.prefix = rawText.trimmed();
    const QByteArray b = lastBytes(rawText);
    // The untrimmed text is tested, so a trailing space ends in 0x20 and selects a code search.
    r.byName = b.size() == 2 && static_cast<unsigned char>(b.at(0)) > 160 && static_cast<unsigned char>(b.at(1)) > 160;
    return r;
}
