#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// Cuts a byte stream into messages that each end with a NUL byte, as XMLSocket sends them.
class MessageFrames {
public:
    // The longest message a peer may send, its NUL not counted.
    static constexpr qsizetype MaxMessage = 4096;

    // Adds bytes that arrived and returns the messages they complete, without their NULs;
    // nothing once a message, complete or not, is longer than MaxMessage.
    std::optional<QList<QByteArray>> Take(const QByteArray& bytes);

private:
    QByteArray m_pending;
};
