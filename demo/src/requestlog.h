#pragma once

#include <QFile>
#include <QString>

// One line per request ("GET /game.php?serverid=S12&uid=5"), flushed at once so that a test
// can read the file while the server runs. Without an open file nothing is written.
class RequestLog {
public:
    bool Open(const QString& path);
    void Write(const QString& line);

private:
    QFile m_file;
};
