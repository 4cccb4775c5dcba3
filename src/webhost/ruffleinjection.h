#pragma once

#include <QJsonObject>
#include <QUrl>
#include <QWebEngineScript>

// The script every document of every frame gets at its creation: it sets the emulator's
// configuration and, as soon as the document has a root element to attach it to, adds the
// emulator's loader, which then turns every Flash <object> and <embed> into a player.
//
// It runs in the page's main world. The loader is a <script> element, and elements always
// run in the main world; it reads window.RufflePlayer.config from there, where a script in
// an isolated world could not have put it.
QWebEngineScript RuffleInjectionScript(const QJsonObject& config, const QUrl& loader);
