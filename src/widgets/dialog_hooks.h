#pragma once
// Dialogs that a form opens although they are built in a part of the program
// beside its own (the include order forbids the direct call). The shell sets
// them when the main window is made; an unset hook opens nothing.
#include <functional>

class QWidget;

// The goods dialog in add mode, shown modally over owner (the checkout's
// "新增商品"). ResultFlag tells whether goods were added.
inline std::function<void(QWidget* owner)> OpenGoodsAddDialog;
