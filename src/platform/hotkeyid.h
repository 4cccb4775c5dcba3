#pragma once

namespace platform {

// The client's system-wide keys, named by what each asks of the client: F5, F9 and F8 unless
// the player chose others. A choice of keys is kept in this order (hotkeychord.h).
enum class HotkeyId { Refresh, Hide, Screenshot };

} // namespace platform
