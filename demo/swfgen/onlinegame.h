#pragma once

#include "avm1.h"

// The game online, when its page hands it the flashvar "config": the address of its
// configuration, url-encoded variables for LoadVars: "server" (the server's name), "score"
// (where the clicks are posted), "socketHost" and "socketPort" (the game's socket server).
// It loads them, connects an XMLSocket there and sends a heartbeat every second, and posts
// "score=<clicks>" at each click. What it learns it shows in four text fields of these names;
// each step it reports to its page's host, /flash/report?page=online&event=E&ok=0|1, E one of
// config, socket and score: failures each time, successes once (a closed socket counts as a
// failed one). Without the flashvar it does nothing of this.
namespace swfgen {

inline constexpr char kServerField[] = "netServer";   // 服务器：<name>
inline constexpr char kStatusField[] = "netStatus";   // 网络：<state>
inline constexpr char kPlayersField[] = "netPlayers"; // 在线：<players on the socket server>
inline constexpr char kBestField[] = "netBest";       // 最高：<best score>

// At the start: loads the configuration when the flashvar is there, then connects.
void GoOnline(Avm1& script);
// In the click handler: posts the clicks, once the configuration named where to.
void PostScore(Avm1& body, const char* clicks);

} // namespace swfgen
