/*
 * Makes the profile folder, then tries a QLockFile inside it and sorts the result into taken, held
 * by another or failed. The lock lives as long as the member object, so a successful Take needs no
 * further call.
 */
#include "platform/profilelock.h"

#include "platform/platformlog.h"

#include <QDir>
#include <QLockFile>

namespace platform {

ProfileLock::ProfileLock() = default;

ProfileLock::~ProfileLock() = default;

ProfileLock::Outcome ProfileLock::Take(const QString& profileFolder, int waitMs)
{
    if (!QDir().mkpath(profileFolder)) {
        qCWarning(lcPlatform) << "Cannot make the profile folder" << profileFolder;
        return Outcome::Failed;
    }
    // Each call starts with a fresh lock object; destroying the earlier one releases any lock it
    // held, so repeated tries are possible.
    m_file =
        std::make_unique<QLockFile>(QDir(profileFolder).filePath(QStringLiteral("profile.lock")));
    // A client runs for days: only a holder that no longer runs makes the lock stale.
    m_file->setStaleLockTime(0);
    if (m_file->tryLock(waitMs))
        return Outcome::Taken;
    // This error alone means another holder; others, such as a missing permission, would not pass
    // by waiting.
    if (m_file->error() == QLockFile::LockFailedError)
        return Outcome::HeldElsewhere;
    qCWarning(lcPlatform) << "Cannot lock the profile folder" << profileFolder << "error"
                          << m_file->error();
    return Outcome::Failed;
}

} // namespace platform
