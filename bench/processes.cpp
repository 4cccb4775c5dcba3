/*
 * Reads each figure afresh from the text files under /proc. A process may end between being listed
 * and being read, so a failed open yields an empty, zero or "gone" result, not an error.
 */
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
    // The command name may itself hold spaces and parentheses, so splitting starts after the last
    // one. Index 0 is then the state and index 1 the parent's id.
    return fields.mid(fields.lastIndexOf(')') + 2).split(' ');
}

} // namespace

QList<qint64> ProcessTree(qint64 root)
{
    QList<qint64> tree = {root};
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    // The list grows while it is walked, which brings in grandchildren too.
    for (qsizetype i = 0; i < tree.size(); ++i) {
        for (const QString& entry : entries) {
            if (StatFields(entry.toLongLong()).value(1).toLongLong() == tree[i])
                tree << entry.toLongLong();
        }
    }
    return tree;
}

qint64 ProcessorTicks(qint64 pid)
{
    // utime and stime, fields 14 and 15 of the whole line.
    const QList<QByteArray> fields = StatFields(pid);
    // Index 0 is field 3 of the line, hence 11 and 12; missing fields count as 0.
    return fields.value(11).toLongLong() + fields.value(12).toLongLong();
}

qint64 ProportionalSetKiB(qint64 pid)
{
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

QByteArray ProcessKind(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return "gone";
    for (const QByteArray& argument : file.readAll().split('\0')) {
        if (argument.startsWith("--type="))
            return argument.mid(7);
    }
    return "client";
}
