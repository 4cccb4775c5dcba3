#pragma once

#include <QByteArray>
#include <QList>

// What the tests and benchmarks read of running processes from /proc.

// The process and all its descendants.
QList<qint64> ProcessTree(qint64 root);
// When the process started, in clock ticks since boot: it tells a process from a later one
// that got the same number. Empty once it has ended (a zombie has).
QByteArray ProcessStartTime(qint64 pid);
// Processor time the process has used so far, user and system, in clock ticks.
qint64 ProcessorTicks(qint64 pid);
qint64 ProportionalSetKiB(qint64 pid);
// The most resident memory the process has had (VmHWM).
qint64 PeakResidentKiB(qint64 pid);
// The browser engine's name for what a process does ("renderer", "utility"), from its
// command line; "client" for a process without one.
QByteArray ProcessKind(qint64 pid);
