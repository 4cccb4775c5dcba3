#pragma once

#include <QByteArray>
#include <QString>

// The bytes of a file compiled into the binary, e.g. ":/flash/orvane.swf". A missing one is a
// broken build and ends the program.
QByteArray ResourceFile(const QString& path);
