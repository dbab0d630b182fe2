#pragma once
// The goods search rule shared by every goods list (checkout, pickers, the
// points page): code prefix or name prefix.
#include <QString>

// How a search text is matched: code prefix (sp.id) or name prefix (sp.spmc).
struct GoodsSearchRule {
    bool byName = false;
    QString prefix;  // the trimmed text
};

// The rule on the raw text of a search edit: a text whose last character is
// double-byte in the receipt code page (its last two bytes both above 0xA0)
// searches by name, anything else by code. "可乐" -> name, "6901" -> code,
// "可乐 " -> code "可乐".
GoodsSearchRule NameOrCodeRule(const QString& rawText);
