#pragma once
#include <QString>

// Short code of a name: the first letter of each syllable of its Han characters,
// ASCII letters upper-cased, digits kept, anything else dropped (张三丰 -> "ZSF").
QString MakeShortCode(const QString& name);
