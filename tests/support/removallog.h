#pragma once

#include "cleaner/removalwalks.h"

#include <QStringList>

// Collects the paths the walks write to their debug log.
class RemovalLog {
public:
    RemovalLog() : m_previous(qInstallMessageHandler(&Record)) { Paths().clear(); }
    ~RemovalLog() { qInstallMessageHandler(m_previous); }
    RemovalLog(const RemovalLog&) = delete;
    RemovalLog& operator=(const RemovalLog&) = delete;

    static QStringList& Paths()
    {
        static QStringList paths;
        return paths;
    }

private:
    static void Record(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtDebugMsg &&
            qstrcmp(context.category, cleaner::lcRemoval().categoryName()) == 0)
            Paths() << message;
    }

    QtMessageHandler m_previous;
};
