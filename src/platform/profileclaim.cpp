#include "platform/profileclaim.h"

#include "platform/instancechannel.h"
#include "platform/platformlog.h"
#include "platform/profilelock.h"

#include <QDeadlineTimer>

namespace platform {
namespace {

// How long an ending client may take to let go of the profile.
constexpr int kReleaseBoundMs = 10000;
// How long the holder may take to open its channel or to answer on it.
constexpr int kHandOverBoundMs = 10000;
// The holder's answer to one request.
constexpr int kAnswerBoundMs = 2000;
// Between two looks at the lock.
constexpr int kLockPollMs = 200;

ProfileClaim Own(InstanceChannel& channel, const QString& profileFolder)
{
    // Without a channel the client still runs; later starts then find no one to bring forward.
    channel.Listen(profileFolder);
    return ProfileClaim::Ours;
}

} // namespace

ProfileClaim ClaimProfile(ProfileLock& lock, InstanceChannel& channel, const QString& profileFolder,
                          bool waitForRelease)
{
    if (waitForRelease && lock.Take(profileFolder, kReleaseBoundMs) == ProfileLock::Outcome::Taken)
        return Own(channel, profileFolder);
    const QDeadlineTimer deadline(kHandOverBoundMs);
    do {
        switch (lock.Take(profileFolder, kLockPollMs)) {
        case ProfileLock::Outcome::Taken:
            return Own(channel, profileFolder);
        case ProfileLock::Outcome::Failed:
            return ProfileClaim::Unwritable;
        case ProfileLock::Outcome::HeldElsewhere:
            break;
        }
        if (InstanceChannel::AskToComeForward(profileFolder, kAnswerBoundMs))
            return ProfileClaim::HandedOver;
    } while (!deadline.hasExpired());
    qCWarning(lcPlatform) << "Another client holds the profile" << profileFolder
                          << "and does not answer";
    return ProfileClaim::HolderSilent;
}

} // namespace platform
