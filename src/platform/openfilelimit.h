#pragma once

namespace platform {

// Raises this process's soft limit of open files to its hard limit, and says so in the log.
// The usual soft limit (1024) only protects programs that still wait with select(), which
// neither the toolkit nor the browser engine do; with it, a burst of connections or files
// ends the client the moment the toolkit cannot make its next pipe.
void RaiseOpenFileLimit();

} // namespace platform
