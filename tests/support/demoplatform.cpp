#include "demoplatform.h"

#include <QFile>

DemoPlatform::DemoPlatform(quint16 port)
{
    m_process.start(QStringLiteral(VESK_DEMO_BINARY),
                    {QStringLiteral("--port"), QString::number(port), QStringLiteral("--log"),
                     m_dir.filePath(QStringLiteral("requests.log"))});
    if (!m_process.waitForStarted(10000))
        return;
    while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
    }
    m_base = QString::fromUtf8(m_process.readLine()).trimmed();
}

DemoPlatform::~DemoPlatform()
{
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
}

QString DemoPlatform::Url(const QString& pathAndQuery) const
{
    return m_base + (pathAndQuery.startsWith(u'/') ? pathAndQuery.mid(1) : pathAndQuery);
}

QStringList DemoPlatform::Requests() const
{
    QFile log(m_dir.filePath(QStringLiteral("requests.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

int DemoPlatform::CountRequests(const QString& line) const
{
    return static_cast<int>(Requests().count(line));
}

QStringList DemoPlatform::ClientEnvironment() const
{
    return {
        QStringLiteral("VESK_LANDING_PAGE_URL=") + Url(QStringLiteral("/lander/wex")),
        QStringLiteral("VESK_OFFICIAL_SITE_URL=") + Url(QStringLiteral("/")),
        QStringLiteral("VESK_RECHARGE_PAGE_URL=") + Url(QStringLiteral("/pay/?gid=83")),
        QStringLiteral("VESK_CUSTOMER_SERVICE_URL=") + Url(QStringLiteral("/services/gamekf")),
        QStringLiteral("VESK_FORUM_URL=") +
            Url(QStringLiteral("/forum.php?mod=forumdisplay&fid=358")),
    };
}
