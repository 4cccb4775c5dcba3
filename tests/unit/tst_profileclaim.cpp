#include "platform/instancechannel.h"
#include "platform/profileclaim.h"
#include "platform/profilelock.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <unistd.h>

#include <atomic>
#include <future>
#include <optional>

namespace {

// A client that holds a profile, served on a thread of its own as another process would serve
// it: it answers later starts while this thread waits for them.
class Holder {
public:
    explicit Holder(const QString& profileFolder)
    {
        m_lock.emplace();
        m_channel.moveToThread(&m_thread);
        QObject::connect(&m_channel, &platform::InstanceChannel::comeForwardRequested, &m_channel,
                         [this] { ++m_requests; });
        m_thread.start();
        QMetaObject::invokeMethod(
            &m_channel,
            [&] { m_claim = platform::ClaimProfile(*m_lock, m_channel, profileFolder, false); },
            Qt::BlockingQueuedConnection);
    }
    ~Holder()
    {
        m_thread.quit();
        m_thread.wait();
    }

    platform::ProfileClaim Claim() const { return m_claim; }
    int Requests() const { return m_requests; }
    // Lets go of the profile after a while, as an ending client does; its channel still
    // answers until then.
    void LetGoAfter(int ms)
    {
        QMetaObject::invokeMethod(&m_channel, [this, ms] {
            QTimer::singleShot(ms, &m_channel, [this] { m_lock.reset(); });
        });
    }

private:
    QThread m_thread;
    std::optional<platform::ProfileLock> m_lock;
    platform::InstanceChannel m_channel;
    platform::ProfileClaim m_claim = platform::ProfileClaim::HolderSilent;
    std::atomic<int> m_requests = 0;
};

} // namespace

class tst_ProfileClaim : public QObject {
    Q_OBJECT

private slots:
    void init();
    void laterStartHandsOverToTheHolder();
    void replacingClientWaitsForTheHolderToLetGo();
    void channelIsTheUsersOnly();
    void folderThatCannotBeMadeIsUnwritable();

private:
    std::optional<QTemporaryDir> m_folder;
};

void tst_ProfileClaim::init()
{
    m_folder.emplace();
    QVERIFY(m_folder->isValid());
}

void tst_ProfileClaim::laterStartHandsOverToTheHolder()
{
    const QString profile = m_folder->filePath(QStringLiteral("profile"));
    const Holder holder(profile);
    QCOMPARE(holder.Claim(), platform::ProfileClaim::Ours);

    platform::ProfileLock lock;
    platform::InstanceChannel channel;
    QCOMPARE(platform::ClaimProfile(lock, channel, profile, false),
             platform::ProfileClaim::HandedOver);
    QCOMPARE(holder.Requests(), 1);

    // Another profile is not the holder's.
    platform::ProfileLock otherLock;
    QCOMPARE(platform::ClaimProfile(otherLock, channel, m_folder->filePath(QStringLiteral("other")),
                                    false),
             platform::ProfileClaim::Ours);
    QCOMPARE(holder.Requests(), 1);
}

void tst_ProfileClaim::replacingClientWaitsForTheHolderToLetGo()
{
    const QString profile = m_folder->filePath(QStringLiteral("profile"));
    Holder holder(profile);
    QCOMPARE(holder.Claim(), platform::ProfileClaim::Ours);
    holder.LetGoAfter(500);

    platform::ProfileLock lock;
    platform::InstanceChannel channel;
    QCOMPARE(platform::ClaimProfile(lock, channel, profile, true), platform::ProfileClaim::Ours);
    QCOMPARE(holder.Requests(), 0);

    // The new holder's channel is the one later starts reach.
    int requests = 0;
    connect(&channel, &platform::InstanceChannel::comeForwardRequested, this, [&] { ++requests; });
    auto later = std::async(std::launch::async, [&] {
        platform::ProfileLock laterLock;
        platform::InstanceChannel laterChannel;
        return platform::ClaimProfile(laterLock, laterChannel, profile, false);
    });
    QTRY_COMPARE(requests, 1);
    QCOMPARE(later.get(), platform::ProfileClaim::HandedOver);
    QCOMPARE(holder.Requests(), 0);
}

void tst_ProfileClaim::channelIsTheUsersOnly()
{
    const QString profile = m_folder->filePath(QStringLiteral("profile"));
    platform::ProfileLock lock;
    platform::InstanceChannel channel;
    QCOMPARE(platform::ClaimProfile(lock, channel, profile, false), platform::ProfileClaim::Ours);

    const QFileInfo socket(platform::InstanceChannel::ChannelPath(profile));
    QVERIFY(socket.exists());
    QCOMPARE(socket.ownerId(), getuid());
    constexpr QFile::Permissions kOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                           QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(socket.permissions() & kOthers, QFile::Permissions());
}

void tst_ProfileClaim::folderThatCannotBeMadeIsUnwritable()
{
    QFile blocker(m_folder->filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    platform::ProfileLock lock;
    platform::InstanceChannel channel;
    QCOMPARE(platform::ClaimProfile(lock, channel, blocker.fileName() + QStringLiteral("/profile"),
                                    false),
             platform::ProfileClaim::Unwritable);
}

QTEST_GUILESS_MAIN(tst_ProfileClaim)
#include "tst_profileclaim.moc"
