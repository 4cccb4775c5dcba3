/*
 * Reads the process's limits, lifts the soft one to the hard one and logs both values; when either
 * system call fails it warns and returns with the limit unchanged.
 */
#include "platform/openfilelimit.h"

#include "platform/platformlog.h"

#include <sys/resource.h>

#include <cerrno>
#include <cstring>

namespace platform {

void RaiseOpenFileLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        qCWarning(lcPlatform, "Cannot read the limit of open files: %s", std::strerror(errno));
        return;
    }
    if (limit.rlim_cur == limit.rlim_max)
        return;
    const rlim_t before = limit.rlim_cur;
    // A process needs no privilege to go as far as its hard limit: with 1024 of 4096 it asks for
    // 4096 of 4096.
    limit.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) {
        qCWarning(lcPlatform, "Cannot raise the limit of open files from %llu to %llu: %s",
                  static_cast<unsigned long long>(before),
                  static_cast<unsigned long long>(limit.rlim_max), std::strerror(errno));
        return;
    }
    qCInfo(lcPlatform, "Open files: up to %llu (was %llu)",
           static_cast<unsigned long long>(limit.rlim_cur),
           static_cast<unsigned long long>(before));
}

} // namespace platform
