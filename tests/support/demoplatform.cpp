#include "demoplatform.h"

#include <QFile>
#include <QUrl>

namespace {

QString ReadLine(QProcess& process)
{
    while (!process.canReadLine() && process.waitForReadyRead(10000)) {
    }
    return QString::fromUtf8(process.readLine()).trimmed();
}

} // namespace

DemoPlatform::DemoPlatform(quint16 port, const QStringList& extraArguments)
{
    m_process.start(QStringLiteral(VESK_DEMO_BINARY),
                    QStringList{QStringLiteral("--port"), QString::number(port),
                                QStringLiteral("--resource-port"), QStringLiteral("0"),
                                QStringLiteral("--socket-port"), QStringLiteral("0"),
                                QStringLiteral("--log"),
                                m_dir.filePath(QStringLiteral("requests.log"))} +
                        extraArguments);
    if (!m_process.waitForStarted(10000))
        return;
    const QString base = ReadLine(m_process);
    m_resourceBase = ReadLine(m_process);
    m_socketAddress = ReadLine(m_process).section(u' ', 1);
    if (!m_resourceBase.isEmpty() && !m_socketAddress.isEmpty())
        m_base = base;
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

QString DemoPlatform::GameMovieRequest() const
{
    return QStringLiteral("GET %1 /flash/orvane.swf").arg(QUrl(m_resourceBase).authority());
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
