#include "base/logbudget.h"

namespace base {

bool LogBudget::Admit(qint64 nowMs)
{
    if (m_admitted == 0 || nowMs >= WindowEnd()) {
        m_windowStart = nowMs;
        m_admitted = 0;
    }
    if (m_admitted < m_burst) {
        ++m_admitted;
        return true;
    }
    ++m_dropped;
    return false;
}

} // namespace base
