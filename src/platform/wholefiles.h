#pragma once

#include "platform/openfolder.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace platform {

// Files written whole or not at all, and files read without being held up by what is not a
// regular file.

enum class Overwrite { Yes, No };
enum class WriteOutcome { Written, NameTaken, Failed };

// Writes bytes as the file name of the open folder: into a new file of another name first,
// synced to the disk, then renamed to name, so that name holds either its old content or all
// of bytes, never part of them. Without Overwrite a file that is there stays and the outcome
// is NameTaken. On Failed, error says why and nothing new is left behind.
WriteOutcome WriteWholeFile(int folderFd, const QByteArray& name, const QByteArray& bytes,
                            Overwrite overwrite, QString* error);
// The same at path, of any length; its missing folders are made.
WriteOutcome WriteWholeFile(const QString& path, const QByteArray& bytes, Overwrite overwrite,
                            QString* error);

// Writes bytes into a new file of a hidden name of its own in the open folder, synced to the
// disk; that name, or empty with error set and nothing left behind.
QByteArray WriteTemporaryFile(int folderFd, const QByteArray& bytes, QString* error);
// A hidden name, beside a file, for a file of this client's that is not in place yet.
QByteArray TemporaryName();

// Writes bytes whole into folder (made when missing if create says so) under the first of
// nameOf(1), nameOf(2), ... up to nameOf(attempts) that no file holds; a file that is there
// is never overwritten. The path written, or empty with error set.
QString WriteUnderFreeName(const QString& folder, Create create,
                           const std::function<QString(int attempt)>& nameOf, int attempts,
                           const QByteArray& bytes, QString* error);

// The bytes of the regular file name of the open folder, when it has at most limit of them.
// Anything else (a folder, a pipe, a device, a link when follow is No) is refused at once,
// without waiting for a writer; error says why.
std::optional<QByteArray> ReadRegularFile(int folderFd, const QByteArray& name, qint64 limit,
                                          Follow follow, QString* error);
// The same at path, following links.
std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 limit, QString* error);

} // namespace platform
