/*
 * Picks which file chooser the program uses: a test's own, else the one registered at start-up,
 * else NoDialogs, whose every chooser answers with an empty text as if cancelled.
 */
#include "app/file_dialogs.h"

namespace {
class NoDialogs : public FileDialogs {
public:
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString folder(QWidget*, const QString&, const QString&) override { return {}; }
};
FileDialogs* g_real = nullptr;
FileDialogs* g_current = nullptr;
}  // namespace

FileDialogs& Dialogs()
{
    static NoDialogs none;
    if (g_current)
        return *g_current;
    return g_real ? *g_real : none;
}
void SetDialogs(FileDialogs* d) { g_current = d; }
void SetRealDialogs(FileDialogs* d) { g_real = d; }
