#pragma once

#include <QByteArray>
#include <QList>

// What the benchmarks read of running processes from /proc.

// The process and all its descendants.
QList<qint64> ProcessTree(qint64 root);
// Processor time the process has used so far, user and system, in clock ticks.
qint64 ProcessorTicks(qint64 pid);
qint64 ProportionalSetKiB(qint64 pid);
// The browser engine's name for what a process does ("renderer", "utility"), from its
// command line; "client" for a process without one.
QByteArray ProcessKind(qint64 pid);
