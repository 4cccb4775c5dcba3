#pragma once

#include <QByteArray>

#include <functional>

class QIODevice;

namespace platform {

// Hands each complete line the peer has sent so far, line feed included, to handle. False
// when the peer is not one to talk to any more: it sent a line longer than maxLength (or as
// much without a line feed yet), or handle refused a line. The caller then drops it.
bool ReadMessageLines(QIODevice& peer, int maxLength,
                      const std::function<bool(const QByteArray&)>& handle);

} // namespace platform
