#pragma once

#include <QJsonObject>
#include <QUrl>
#include <QWebEngineScript>

namespace flash {

// The script every document of every frame gets at its creation, before the page's own
// scripts: the Flash plug-in entries that detection scripts look for, the emulator's
// configuration, a fetch() that reaches the emulator's files under base and sends the
// emulator's requests to other origins through the client's route, the focus for the
// first movie, and, as soon as the document has a root element, the emulator's loader,
// which then turns every Flash <object> and <embed> into a player.
//
// It runs in the page's main world: the loader is a <script> element, elements always run
// there, and what detection scripts read has to be there.
QWebEngineScript RuffleInjectionScript(const QJsonObject& config, const QUrl& base,
                                       const QUrl& loader, const QUrl& route);

// The script that warns in the client's log when a page's policy keeps the emulator from
// running. It runs in a world of the client's own, which pages cannot reach, and begins each
// console line with voice: a word that only the client and this script know.
QWebEngineScript FlashWarningScript(const QString& voice);

} // namespace flash
