#pragma once

#include <QByteArray>

class QTcpSocket;

// A body of any size made up as it is sent: a prefix, a filler byte repeated (without end
// when fillerLength is negative) and a suffix, so that a huge or endless answer costs no
// memory.
struct PaddedBody {
    QByteArray prefix;
    char filler = ' ';
    qint64 fillerLength = 0;
    QByteArray suffix;

    // -1 for a body without end.
    qint64 Length() const;
    QByteArray Bytes(qint64 offset, qint64 size) const;
};

// An answer written straight to the connection as a server in trouble sends it: slowly,
// without end, or cut off by a reset.
struct PacedAnswer {
    QByteArray status = "200 OK";
    QByteArray contentType;
    PaddedBody body;
    int bytesPerSecond = 0; // 0: as fast as the client takes them
    qint64 resetAt = -1;    // the connection is reset after this many bytes of the body
};

// Takes over the connection for the answer; it is closed (or reset) at the answer's end.
void SendPaced(QTcpSocket& socket, const PacedAnswer& answer);
