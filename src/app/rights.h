#pragma once
// The 36 operator rights in their fixed order: the columns of qx and the items
// of the operator editor. Column names of qx are only ever taken from here.
#include <QString>
#include <QStringList>
#include <array>

class QWidget;

struct RightKey {
    const char* key;
    const char* caption;
};

extern const std::array<RightKey, 36> RightKeys;

QStringList RightKeyList();
// True unless the operator's value for key is "0" (an absent key does not refuse).
bool HasRight(const QString& key);
// As HasRight, and shows "对不起，您没有该权限！" when refused.
bool CheckRight(const QString& key, QWidget* parent = nullptr);
