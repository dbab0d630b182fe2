#pragma once
#include <functional>

// True when the computer has a live network connection. Never throws.
bool IsInternetConnected();
// Tests replace the check; an empty function restores the real one.
void SetInternetCheck(std::function<bool()> check);
