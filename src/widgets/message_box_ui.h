#pragma once
// The real message boxes and file choosers; installed by main().
void InstallRealPrompts();
