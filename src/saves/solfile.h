#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace saves {

// One name/value pair at the top of a SharedObject's data.
struct SolEntry {
    QString name;
    // The AMF type by its usual name: "number", "boolean", "string", "object", "array", ...
    QString type;
    // The value in short: a number or boolean as written, a string's first characters, the
    // member count of an object or array; empty for the rest.
    QString summary;
};

// A .sol file as Flash players write it and the Flash emulator keeps it (base64) in local
// storage: 0x00 0xBF, the length of the rest (32 bits, big-endian), "TCSO", the six bytes
// 00 04 00 00 00 00, the SharedObject's name (16-bit length, UTF-8), the AMF version (32 bits,
// 0 or 3), then pairs up to the end: a name and an AMF value of that version, each pair
// followed by one zero byte.
struct SolFile {
    QString name;
    int amfVersion = 0;
    QList<SolEntry> entries;
};

struct SolReading {
    // Empty when the bytes are a whole, valid .sol file; otherwise what is wrong, in English
    // for the log.
    QString error;
    SolFile file;

    bool IsValid() const { return error.isEmpty(); }
};

// Reads and checks every byte: a file that is cut short, has other magic bytes or lengths,
// holds a value marker its AMF version does not know, or has bytes after its last pair is
// invalid. Values the players never write into a SharedObject are refused as well: AMF0's
// movie clip, record set and "unsupported" markers, and AMF3 externalizable objects, whose
// bytes only their class can read.
SolReading ReadSol(const QByteArray& bytes);

} // namespace saves
