#include "processes.h"

#include <QDir>
#include <QFile>

namespace {

// The fields after the parenthesised command name of /proc/PID/stat.
QList<QByteArray> StatFields(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray fields = stat.readAll();
    return fields.mid(fields.lastIndexOf(')') + 2).split(' ');
}

// A "Name:   1234 kB" line of a /proc file, in KiB; 0 when the file or the line is missing.
qint64 KiBField(const QString& path, const QByteArray& name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

} // namespace

QList<qint64> ProcessTree(qint64 root)
{
    QList<qint64> tree = {root};
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (qsizetype i = 0; i < tree.size(); ++i) {
        for (const QString& entry : entries) {
            if (StatFields(entry.toLongLong()).value(1).toLongLong() == tree[i])
                tree << entry.toLongLong();
        }
    }
    return tree;
}

QByteArray ProcessStartTime(qint64 pid)
{
    // State and start time, fields 3 and 22 of the whole line.
    const QList<QByteArray> fields = StatFields(pid);
    return fields.value(0) == "Z" ? QByteArray() : fields.value(19);
}

qint64 ProcessorTicks(qint64 pid)
{
    // utime and stime, fields 14 and 15 of the whole line.
    const QList<QByteArray> fields = StatFields(pid);
    return fields.value(11).toLongLong() + fields.value(12).toLongLong();
}

qint64 ProportionalSetKiB(qint64 pid)
{
    return KiBField(QStringLiteral("/proc/%1/smaps_rollup").arg(pid), "Pss:");
}

qint64 PeakResidentKiB(qint64 pid)
{
    return KiBField(QStringLiteral("/proc/%1/status").arg(pid), "VmHWM:");
}

QByteArray ProcessKind(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return "gone";
    // The engine's zygote children rewrite their command line as one string: its arguments
    // are then separated by spaces.
    QByteArray commandLine = file.readAll();
    commandLine.replace('\0', ' ');
    for (const QByteArray& argument : commandLine.split(' ')) {
        if (argument.startsWith("--type="))
            return argument.mid(7);
    }
    return "client";
}
