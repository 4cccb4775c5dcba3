#pragma once

#include "saves/amf3values.h"

namespace saves {

// AMF0 values as a SharedObject holds them; a value may switch to AMF3 for the rest of it.
class Amf0Values {
public:
    Amf0Values(AmfInput& in, Amf3Values& amf3) : m_in(in), m_amf3(amf3) {}

    // Pairs of name and value up to the empty name and the object-end marker.
    std::optional<quint32> Amf0Members(int depth)
    {
        quint32 members = 0;
        for (;;) {
            const std::optional<QString> name = m_in.Utf8(m_in.Number<quint16>());
            if (!name)
                return std::nullopt;
            if (name->isEmpty()) {
                const std::optional<quint8> end = m_in.Number<quint8>();
                if (!end)
                    return std::nullopt;
                if (*end != 0x09) {
                    m_in.Fail(QStringLiteral("no object end"));
                    return std::nullopt;
                }
                return members;
            }
            if (!Amf0Value(depth + 1))
                return std::nullopt;
            ++members;
        }
    }

    std::optional<AmfValue> Amf0Container(const QString& type, int depth)
    {
        ++m_amf0Objects;
        const std::optional<quint32> members = Amf0Members(depth);
        if (!members)
            return std::nullopt;
        return AmfValue{type, MemberCount(*members)};
    }

    std::optional<AmfValue> Amf0Value(int depth)
    {
        const std::optional<quint8> marker = m_in.Marker(depth);
        if (!marker)
            return std::nullopt;
        switch (*marker) {
        case 0x00: {
            const std::optional<double> number = m_in.Double();
            if (!number)
                return std::nullopt;
            return AmfValue{QStringLiteral("number"), QString::number(*number, 'g', 15)};
        }
        case 0x01: {
            const std::optional<quint8> flag = m_in.Number<quint8>();
            if (!flag)
                return std::nullopt;
            return AmfValue{QStringLiteral("boolean"),
                            *flag ? QStringLiteral("true") : QStringLiteral("false")};
        }
        case 0x02:
        case 0x0C: {
            const std::optional<QString> text = *marker == 0x02 ? m_in.Utf8(m_in.Number<quint16>())
                                                                : m_in.Utf8(m_in.Number<quint32>());
            if (!text)
                return std::nullopt;
            return AmfValue{QStringLiteral("string"), ShortenedSummary(*text)};
        }
        case 0x03:
            return Amf0Container(QStringLiteral("object"), depth);
        case 0x05:
            return AmfValue{QStringLiteral("null"), {}};
        case 0x06:
            return AmfValue{QStringLiteral("undefined"), {}};
        case 0x07: {
            const std::optional<quint16> index = m_in.Number<quint16>();
            if (!index)
                return std::nullopt;
            if (*index >= m_amf0Objects) {
                m_in.Fail(
                    QStringLiteral("reference to object %1 of %2").arg(*index).arg(m_amf0Objects));
                return std::nullopt;
            }
            return AmfValue{QStringLiteral("reference"), {}};
        }
        case 0x08:
            // The count is a hint only; the pairs end at the object-end marker.
            if (!m_in.Number<quint32>())
                return std::nullopt;
            return Amf0Container(QStringLiteral("array"), depth);
        case 0x0A: {
            ++m_amf0Objects;
            const std::optional<quint32> count = m_in.Number<quint32>();
            if (!count)
                return std::nullopt;
            for (quint32 i = 0; i < *count; ++i) {
                if (!Amf0Value(depth + 1))
                    return std::nullopt;
            }
            return AmfValue{QStringLiteral("array"), MemberCount(*count)};
        }
        case 0x0B:
            if (!m_in.Double() || !m_in.Number<qint16>())
                return std::nullopt;
            return AmfValue{QStringLiteral("date"), {}};
        case 0x0F:
            if (!m_in.Utf8(m_in.Number<quint32>()))
                return std::nullopt;
            return AmfValue{QStringLiteral("xml"), {}};
        case 0x10:
            if (!m_in.Utf8(m_in.Number<quint16>()))
                return std::nullopt;
            return Amf0Container(QStringLiteral("object"), depth);
        case 0x11: {
            // An AMF3 value inside AMF0, with reference tables of its own.
            m_amf3.Restart();
            return m_amf3.Amf3Value(depth + 1);
        }
        default:
            m_in.Fail(QStringLiteral("unknown AMF0 marker 0x%1").arg(*marker, 2, 16, QChar(u'0')));
            return std::nullopt;
        }
    }

private:
    AmfInput& m_in;
    Amf3Values& m_amf3;
    quint32 m_amf0Objects = 0;
};

} // namespace saves
