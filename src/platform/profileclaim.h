#pragma once

#include <QString>

namespace platform {

class InstanceChannel;
class ProfileLock;

// Given to a client started in place of one that is ending (leaving a game): it waits for the
// ending client to let go of the profile instead of handing over to it.
inline constexpr char kWaitForProfileArgument[] = "--wait-for-profile";

enum class ProfileClaim {
    // This process holds the profile, and the channel listens for later starts.
    Ours,
    // The client that holds the profile has come forward; this process has nothing to do.
    HandedOver,
    // Neither (logged): the profile folder cannot be made or locked, for a full or read-only
    // disk,
    Unwritable,
    // or the client that holds it does not answer.
    HolderSilent,
};

// One client per profile folder. The first start takes the lock and opens the channel; a later
// start asks the holder to come forward. A holder still starting (locked, no channel yet) or
// ending (channel, no answer) is given a few seconds. With waitForRelease the holder is first
// given a few seconds to end.
ProfileClaim ClaimProfile(ProfileLock& lock, InstanceChannel& channel, const QString& profileFolder,
                          bool waitForRelease);

} // namespace platform
