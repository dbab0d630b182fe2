#pragma once
// Runs a step, once, the moment a statement of the program's connection whose
// text contains a given part has finished: another counter's commit between
// two reads of a form, exactly where it would do harm.
#include <sqlite3.h>

#include <QSqlDriver>
#include <QString>
#include <functional>

#include "data/data_module.h"

class AfterStatement {
public:
    AfterStatement(QString textPart, std::function<void()> step)
        : m_part(std::move(textPart)), m_step(std::move(step))
    {
        const QVariant v = DataModule5->Connection().driver()->handle();
        m_db = v.isValid() ? *static_cast<sqlite3* const*>(v.data()) : nullptr;
        if (m_db)
            sqlite3_trace_v2(m_db, SQLITE_TRACE_PROFILE, &AfterStatement::onTrace, this);
    }
    ~AfterStatement()
    {
        if (m_db)
            sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
    }
    AfterStatement(const AfterStatement&) = delete;
    AfterStatement& operator=(const AfterStatement&) = delete;

    bool fired() const { return m_fired; }

private:
    static int onTrace(unsigned, void* context, void* statement, void*)
    {
        auto* self = static_cast<AfterStatement*>(context);
        if (self->m_fired)
            return 0;
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        if (sql && QString::fromUtf8(sql).contains(self->m_part)) {
            self->m_fired = true;
            self->m_step();
        }
        return 0;
    }

    QString m_part;
    std::function<void()> m_step;
    sqlite3* m_db = nullptr;
    bool m_fired = false;
};
