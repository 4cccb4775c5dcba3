#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstring>
#include <optional>

namespace saves {

// A value read from AMF data: its type and, for the top-level pairs, a short summary.
struct AmfValue {
    QString type;
    QString summary;
};

inline QString ShortenedSummary(const QString& text)
{
    constexpr int kSummaryLength = 32;
    return text.size() <= kSummaryLength ? text : text.left(kSummaryLength) + u'…';
}

inline QString MemberCount(quint32 members)
{
    return QString::number(members);
}

// Reads AMF data in order, numbers big-endian, and keeps the first failure with the byte it
// happened at; every read after a failure fails too.
class AmfInput {
public:
    explicit AmfInput(const QByteArray& bytes) : m_bytes(bytes) {}

    const QByteArray& Bytes() const { return m_bytes; }
    qsizetype Position() const { return m_pos; }
    const QString& Error() const { return m_error; }
    qsizetype Left() const { return m_bytes.size() - m_pos; }

    bool Fail(const QString& error)
    {
        if (m_error.isEmpty())
            m_error = error + QStringLiteral(" at byte %1").arg(m_pos);
        return false;
    }

    std::optional<QByteArray> Take(qint64 count)
    {
        if (count < 0 || count > Left()) {
            Fail(QStringLiteral("cut short"));
            return std::nullopt;
        }
        const QByteArray part = m_bytes.mid(m_pos, count);
        m_pos += count;
        return part;
    }

    template <typename T> std::optional<T> Number()
    {
        const std::optional<QByteArray> raw = Take(sizeof(T));
        if (!raw)
            return std::nullopt;
        return qFromBigEndian<T>(raw->constData());
    }

    std::optional<double> Double()
    {
        const std::optional<quint64> bits = Number<quint64>();
        if (!bits)
            return std::nullopt;
        double value = 0;
        std::memcpy(&value, &*bits, sizeof value);
        return value;
    }

    template <typename Length> std::optional<QString> Utf8(std::optional<Length> length)
    {
        if (!length)
            return std::nullopt;
        const std::optional<QByteArray> raw = Take(*length);
        if (!raw)
            return std::nullopt;
        return QString::fromUtf8(*raw);
    }

    // The marker of a value at depth; nothing (failed) where it lies too deep or the data ends.
    // A file nested deeper is refused rather than read by ever deeper recursion.
    std::optional<quint8> Marker(int depth)
    {
        constexpr int kMaxDepth = 64;
        if (depth > kMaxDepth) {
            Fail(QStringLiteral("nested too deep"));
            return std::nullopt;
        }
        return Number<quint8>();
    }

private:
    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
    QString m_error;
};

} // namespace saves
