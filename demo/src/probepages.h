#pragma once

#include <QByteArray>

// Pages that measure what the browser gives a page and report it to /flash/report: what
// navigator.plugins and navigator.mimeTypes say about Flash at the start of the document, and
// how many animation frames and timer ticks the page gets each second.
QByteArray PluginCheckPage();
QByteArray RatePage();
