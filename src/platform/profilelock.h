#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace platform {

// The lock that makes one client the only user of a profile folder: a lock file in that folder
// naming the process that holds it. A lock whose process is gone (a crashed client) is stale
// and taken over; how long the holder has run does not count. It is held until the object
// goes.
class ProfileLock {
public:
    enum class Outcome { Taken, HeldElsewhere, Failed };

    ProfileLock();
    ~ProfileLock();

    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    // Takes the lock of profileFolder (made if missing), waiting up to waitMs for another
    // holder to let go. Failed (logged) when the folder or its lock file cannot be written.
    Outcome Take(const QString& profileFolder, int waitMs);

private:
    std::unique_ptr<QLockFile> m_file;
};

} // namespace platform
